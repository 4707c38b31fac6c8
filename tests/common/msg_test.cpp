// Message boxes: texts and styles through the recorder, repainting of the owner, one real box under X.
#include "common/mem.h"
#include "common/msg.h"
#include "common/msg_title.h"
#include "tests/support/msg_recorder.h"
#include <gtest/gtest.h>
#include <string>

TEST(Msg, KindsStylesAndAnswers)
{
    RecorderClear();
    MsgInfo("DATA-BASE", "%s が %d 件", "表ソ", 3);
    MsgError("Control", "エラー");
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(MsgYesNo("", "削除しますか？"), IDYES);
    EXPECT_EQ(MsgYesNoQuiet("", "q"), IDNO);
    auto &boxes = RecorderBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].kind, MSG_INFO);
    EXPECT_EQ(boxes[0].caption, "DATA-BASE");
    EXPECT_EQ(boxes[0].text, "表ソ が 3 件");
    EXPECT_EQ(boxes[0].style, (UINT)(MB_TOPMOST | MB_ICONINFORMATION | MB_OK));
    EXPECT_EQ(boxes[1].style, (UINT)(MB_TOPMOST | MB_ICONERROR | MB_OK));
    EXPECT_EQ(boxes[2].style, (UINT)(MB_TOPMOST | MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(boxes[3].style, (UINT)(MB_TOPMOST | MB_ICONQUESTION | MB_YESNO));

    MsgSetTopmost(false); // RELVAN: no MB_TOPMOST, except the quiet question
    MsgInfo("", "x");
    MsgYesNoQuiet("", "y");
    MsgSetTopmost(true);
    EXPECT_EQ(boxes[4].style, (UINT)(MB_ICONINFORMATION | MB_OK));
    EXPECT_EQ(boxes[5].style, (UINT)(MB_TOPMOST | MB_ICONQUESTION | MB_YESNO));
}

TEST(Msg, OverlongTextIsCutInsideTheBufferAtAWholeCharacter)
{
    RecorderClear();
    std::string text;
    for (int i = 0; i < 3000; i++)
        text += "表"; // 6000 bytes; the cut at 4095 would fall inside a character
    MsgInfo("", "%s", text.c_str());
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text.size(), 4095u - 1);
}

TEST(Mem, AllocReturnsZeroedBlocksAndReportsFailure)
{
    RecorderClear();
    HGLOBAL block = MemAlloc(1000);
    ASSERT_NE(block, nullptr);
    auto *bytes = (unsigned char *)GlobalLock(block);
    int nonzero = 0;
    for (int i = 0; i < 1000; i++)
        nonzero += bytes[i] != 0;
    EXPECT_EQ(nonzero, 0);
    GlobalUnlock(block);
    GlobalFree(block);

    EXPECT_EQ(MemAlloc(~(SIZE_T)0 - 0xFFFF), nullptr);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].kind, MSG_ERROR);
    EXPECT_EQ(RecorderBoxes()[0].caption, "");
    EXPECT_EQ(RecorderBoxes()[0].text, "ﾒﾓﾘを確保できません。");
}

// A window that counts its paints, to see the repaint after a box.
static int s_paints;
static LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        s_paints++;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

static HWND MakeOwner()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MsgTestOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowA("MsgTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                               nullptr, wc.hInstance, nullptr);
    SetActiveWindow(owner);
    UpdateWindow(owner);
    return owner;
}

TEST(Msg, OwnerIsRepaintedExceptAfterTheQuietQuestion)
{
    HWND owner = MakeOwner();
    ASSERT_NE(owner, nullptr);
    RecorderClear();
    s_paints = 0;
    MsgInfo("", "x");
    EXPECT_EQ(s_paints, 1);
    EXPECT_EQ(RecorderBoxes()[0].owner, owner);
    MsgYesNo("", "x");
    EXPECT_EQ(s_paints, 2);
    MsgYesNoQuiet("", "x");
    EXPECT_EQ(s_paints, 2);
    DestroyWindow(owner);
}

// The real box: a timer finds it, reads its text and presses OK, so nothing waits for a person.
static std::string s_seenText;
static bool s_closed;
static void CALLBACK CloseBox(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = FindWindowA("#32770", "表示テスト");
    if (!box)
        return;
    char text[256] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    s_seenText = text;
    s_closed = true;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(Msg, RealBoxShowsJapaneseAndIsClosedByATimer)
{
    MsgSetHook(nullptr);
    s_closed = false;
    UINT_PTR timer = SetTimer(nullptr, 0, 200, CloseBox);
    MsgInfo("表示テスト", "ソフト表示：%d", 5);
    KillTimer(nullptr, timer);
    RecorderInstall();
    EXPECT_TRUE(s_closed);
    EXPECT_EQ(s_seenText, "ソフト表示：5");
}

TEST(Msg, ReadingWindowBoxIsOwnedByTheReadingWindowAndRepaintsNothing)
{
    RecorderClear();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DOVI_READ";
    RegisterClassA(&wc);
    HWND reading = CreateWindowA("DOVI_READ", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    HWND active = MakeOwner();
    s_paints = 0;
    EXPECT_EQ(MsgReadInfo("", "頁 %d", 2), IDOK);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].owner, reading);
    EXPECT_EQ(RecorderBoxes()[0].text, "頁 2");
    EXPECT_EQ(RecorderBoxes()[0].style, (UINT)(MB_TOPMOST | MB_ICONINFORMATION | MB_OK));
    EXPECT_EQ(s_paints, 0);
    DestroyWindow(active);
    DestroyWindow(reading);
}

// A box shown without a caption is titled with the program and the window it is about, on the real box as in
// the recorder; a caption of its own stays; without an owner the program alone.
static std::string s_seenTitle;
static void CALLBACK ReadTitle(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = FindWindowA("#32770", nullptr);
    if (!box)
        return;
    char title[256] = "";
    GetWindowTextA(box, title, sizeof title);
    s_seenTitle = title;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(Msg, ABoxWithoutCaptionNamesTheProgramAndItsWindow)
{
    MsgSetProgramName("NaloTerb");
    HWND owner = CreateWindowA("STATIC", "シート読取", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    char title[256];
    EXPECT_STREQ(MsgTitle("", owner, title, sizeof title), "NaloTerb - シート読取");
    EXPECT_STREQ(MsgTitle(nullptr, nullptr, title, sizeof title), "NaloTerb");
    EXPECT_STREQ(MsgTitle("Control", owner, title, sizeof title), "Control");
    SetWindowTextA(owner, "NaloTerb 2.6");
    EXPECT_STREQ(MsgTitle("", owner, title, sizeof title), "NaloTerb 2.6"); // the program named once
    // The state or file a window's title adds after a blank in brackets is left out: a box is only as wide as
    // its text, and its title would be cut.
    struct {
        const char *window, *title;
    } cases[] = {{"WALK78 - 一覧表型入力〔回答データ〕　（不確かな行はありません）",
                  "NaloTerb - WALK78 - 一覧表型入力〔回答データ〕"},
                 {"集計表印刷 2.6 〔P:\\bin\\teigi\\lab1〕", "NaloTerb - 集計表印刷 2.6"},
                 {"（無題）", "NaloTerb - （無題）"}};
    for (auto &c : cases) {
        SetWindowTextA(owner, c.window);
        EXPECT_STREQ(MsgTitle("", owner, title, sizeof title), c.title);
    }
    SetWindowTextA(owner, "シート読取");

    // No window active (the one that was hidden, the next not yet activated): the box is about the front-most
    // shown window of the program, not titled with the program alone.
    RecorderInstall();
    RecorderClear();
    HWND front = CreateWindowA("STATIC", "OCRシート読取", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(front, SW_SHOWNA);
    SetActiveWindow(nullptr);
    ASSERT_EQ(GetActiveWindow(), nullptr);
    MsgInfo("", "キー項目");
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].title, "NaloTerb - OCRシート読取");
    DestroyWindow(front);
    RecorderClear();

    MsgSetHook(nullptr);
    s_seenTitle.clear();
    SetActiveWindow(owner);
    UINT_PTR timer = SetTimer(nullptr, 0, 200, ReadTitle);
    MsgInfo("", "題名の確認");
    KillTimer(nullptr, timer);
    RecorderInstall();
    EXPECT_EQ(s_seenTitle.rfind("NaloTerb", 0), 0u) << s_seenTitle;
    RecorderClear();
    MsgReadInfo("", "x");
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].caption, ""); // the caller's caption, as given
    EXPECT_EQ(RecorderBoxes()[0].title.rfind("NaloTerb", 0), 0u);
    DestroyWindow(owner);
    MsgSetProgramName("");
}
