// Message recorder for the tests.
#include "tests/support/msg_recorder.h"
#include "common/msg_title.h"
#include <cstring>
#include <deque>

// Takes the place of the message box routine through MsgSetHook: a call is stored in s_boxes with
// the title MsgTitle makes for it, and yes/no questions are answered from the front of s_answers.
// In the showing mode the same recording runs first, then the real box opens and a timer sends it
// Enter, so the answer comes from the box. The state is static and lasts from test to test until
// RecorderClear, which leaves the count of cut titles alone.
static std::vector<RecordedMsg> s_boxes;
static std::deque<int> s_answers;
static int s_cutTitles = 0;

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

// The real box of this thread found by a timer inside its own loop, brought to the front and sent Enter.
static void CALLBACK EnterOnBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    // GetActiveWindow knows only the calling thread's windows, which fits, as the box's own loop
    // calls this. Until a #32770 window is active the timer lives on and tries again.
    HWND box = GetActiveWindow();
    char cls[16] = "";
    if (!box || !GetClassNameA(box, cls, sizeof cls) || strcmp(cls, "#32770") != 0)
        return;
    KillTimer(nullptr, timer);
    s_cutTitles += MsgFitTitle(box, true) > 0; // widened as it opened, it needs no more
    SetForegroundWindow(box);
    INPUT in[2] = {};
    for (int k = 0; k < 2; k++) {
        in[k].type = INPUT_KEYBOARD;
        in[k].ki.wVk = VK_RETURN;
        in[k].ki.dwFlags = k ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(2, in, sizeof(INPUT));
}

// For a yes/no question RecorderHook still takes a scripted answer off the queue here, though its
// result is dropped.
static int ShowAndEnterHook(MsgKind kind, HWND owner, const char *caption, const char *text, UINT style)
{
    (void)RecorderHook(kind, owner, caption, text, style);
    UINT_PTR timer = SetTimer(nullptr, 0, 100, EnterOnBox);
    int answer = MsgBoxFitted(owner, text, s_boxes.back().title.c_str(), style);
    KillTimer(nullptr, timer);
    return answer;
}

void RecorderInstall() { MsgSetHook(RecorderHook); }
void RecorderShowAndEnter()
{
    s_cutTitles = 0;
    MsgSetHook(ShowAndEnterHook);
}
int RecorderCutTitles() { return s_cutTitles; }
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
