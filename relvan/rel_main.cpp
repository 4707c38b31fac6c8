// RELVAN's main window (hidden; slot 0 holds its start screen) and its table screen: the list over the
// count table with a message line and a button that drops the table.
#include "relvan/rel.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_keys.h"
#include "framework/paint/drw.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include <cstdio>

static void RelEnd(HWND main) { PostMessageA(main, SCRM_CLOSE, 0, 0); }

// The grid layout of field n: the first field centred single-byte text, other texts by their type word,
// numbers right-aligned digits.
static void RelColumnLayout(int n, const RelField &f)
{
    int type = RelValueType(f.typeWord);
    char input = 'N', edit = 'R';
    if (n == 0)
        input = 'X', edit = 'S';
    else if (type == DB_TEXT)
        input = 'K', edit = 'L';
    else if (type == DB_CHAR)
        input = 'X', edit = 'L';
    LstSetColumnLayout(n, f.displayWidth, input, 0, edit, 0, 0, 0, "", "");
}

void RelBuildTableScreen()
{
    HWND main = ScrMainWindow();
    RelReadSpec(g_rel.table);
    // A table that cannot be shown ends the program after its message: nothing is left running hidden.
    if (RelCheckTableName(g_rel.table) != 0 ||
        LstBind(g_rel.folder, g_rel.database, g_rel.table, g_rel.kind, "", "", 0, 0) != 0) {
        RelEnd(main);
        return;
    }
    for (int n = 0; n < g_rel.fieldCount; n++) {
        const RelField &f = g_rel.fields[n];
        LstSetColumn(n, f.column, f.caption, RelValueType(f.typeWord), nullptr, f.size);
    }
    for (int n = 0; n < g_rel.fieldCount; n++)
        RelColumnLayout(n, g_rel.fields[n]);
    int line = CtlAdd("※ 「ｺｰﾄﾞ」欄に「カウントデータ」を入力してください。", "MSG01", 2, 24, 8, 54, 54, 7, 'X', 1, 1,
                      48, 'L', 1, 0, CTL_KIND_FT, 0, 0, "", "");
    int button = CtlAdd("テーブル削除", "TBLDELETE", 3, 25, 12, 14, 30, 8, CTL_TYPE_BUTTON, 1, 5, REL_CMD_DROP, 'S', 0,
                        0, CTL_KIND_FT, 0, 0, "テーブルを削除して、ウインドウを閉じます。", "");
    if (line < 0 || button < 0) { // the control table is full: its message has been shown
        LstClearBinding();
        RelEnd(main);
        return;
    }
    // The title names the count table the user edits, and the survey's database it belongs to, by name.
    char title[2 * REL_NAME_SIZE + 64];
    snprintf(title, sizeof title, "集計表の編集：%s（%s）", g_rel.table, g_rel.database);
    LstOpenArgs args = {};
    args.owner = GetActiveWindow();
    args.key = REL_KEY_TABLE_SCREEN;
    args.leftColumn = 2;
    args.topRow = 3;
    args.width = args.height = -1;
    args.rows = 20;
    args.charWidth = 8;
    args.editMode = 1;
    args.inputMode = 1;
    args.cursorMode = 1;
    args.headingKind = 0;
    args.pattern = "2222222200000000";
    args.title = title;
    if (LstOpen(args) < 0)
        RelEnd(main); // the list window has shown why
}

// The drop button: asks, closes the list's table and drops it; the program ends when the table is gone.
static void RelDropTable(HWND main, int key)
{
    if (MsgYesNo("",
                 "テーブル“%s”を削除して、ウインドウを閉じます。\n（ここに登録されている全てのデータは削除されます）",
                 g_rel.table) != IDYES)
        return;
    int handle = LstTableByKey(key);
    if (handle > 0)
        (void)db_close(handle);
    if (RelCheckTableName(g_rel.table) != 0)
        return;
    if (db_droptblk(g_rel.folder, g_rel.database, g_rel.table, g_rel.kind) == 0)
        SendMessageA(main, SCRM_CLOSE, 0, 0);
}

LRESULT CALLBACK RelMainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    ScrCommonProc(window, message, wparam, lparam);
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        DrwBeginPaint(window, 0);
        ScrPaint(window, 0);
        DrwEndPaint();
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        ScrClose(0);
        DestroyWindow(window);
        return 0;
    case SCRM_OPEN:
        return 0;
    case SCRM_COMMAND:
        if (wparam == REL_CMD_END)
            SendMessageA(window, SCRM_CLOSE, 0, 0);
        else if (wparam == REL_CMD_BUILD)
            RelBuildTableScreen();
        else
            CtlCommitEdit();
        return 0;
    case SCRM_NOTIFY:
        if (ScrLastKey() == REL_CMD_DROP)
            RelDropTable(window, (int)wparam);
        return 0;
    case SCRM_CLOSED: // the closed table list ends the program
        if (wparam == REL_KEY_TABLE_SCREEN)
            SendMessageA(window, SCRM_CLOSE, 0, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
