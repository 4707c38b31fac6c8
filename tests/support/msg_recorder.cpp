// Message recorder for the tests.
#include "tests/support/msg_recorder.h"
#include "common/msg_title.h"
#include <deque>

static std::vector<RecordedMsg> s_boxes;
static std::deque<int> s_answers;

static int RecorderHook(MsgKind kind, HWND owner, const char *caption, const char *text, UINT style)
{
    char title[256];
    s_boxes.push_back({kind, caption, text, style, owner, MsgTitle(caption, owner, title, sizeof title)});
    if (kind != MSG_YESNO && kind != MSG_YESNO_QUIET)
        return IDOK;
    if (s_answers.empty())
        return IDNO;
    int answer = s_answers.front();
    s_answers.pop_front();
    return answer;
}

void RecorderInstall() { MsgSetHook(RecorderHook); }
void RecorderClear()
{
    s_boxes.clear();
    s_answers.clear();
}
const std::vector<RecordedMsg> &RecorderBoxes() { return s_boxes; }

std::string RecorderBoxesText()
{
    std::string all;
    for (const RecordedMsg &b : s_boxes)
        all += b.caption + "|" + b.text + "\n";
    return all;
}
void RecorderScriptAnswer(int answer) { s_answers.push_back(answer); }
