// Moving through the card's records: first, last, previous and next, new-record entry with the next code,
// the check of a typed code, copying a record into a new one and deleting the shown one.
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/cad_int.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/scr_slot.h"
#include <cstdio>
#include <cstring>

static const char *CadCodeName()
{
    const CtlEntry *e = CadField(0);
    return e ? e->name : "";
}

static void CadCodeFieldEnabled(bool enabled)
{
    CtlEntry *e = CadField(0);
    if (!e)
        return;
    if (enabled)
        FldEnable(e->name);
    else
        (void)FldDisable(e->name);
}

// The stored code of the record under the cursor.
static const char *CadCursorCode() { return g_cad.handle > 0 ? db_getstr(g_cad.handle, CadFieldColumn(0)) : ""; }

static int CadShowAt(int rc)
{
    if (rc != 0)
        return -1;
    g_cad.state = 2;
    CadShow(1, 0);
    g_cad.shownOnce = 1;
    CadCodeFieldEnabled(false);
    return 0;
}

int CadFirst()
{
    if (g_cad.handle <= 0 || CadShowAt(db_tfind(g_cad.handle, CadKeyNumber())) != 0)
        return -1;
    FldSetFocus("/HOME");
    return 0;
}

int CadLast() { return g_cad.handle <= 0 ? -1 : CadShowAt(db_efind(g_cad.handle, CadKeyNumber())); }

void CadShowCurrent()
{
    char code[CAD_CODE_SIZE];
    StrCopy(code, sizeof code, CadCursorCode());
    if (!code[0]) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    CadCodeFieldEnabled(false);
    if (!g_cad.shownOnce)
        FldSetFocus("/HOME");
    g_cad.state = 2;
    CadShow(1, 0);
    g_cad.shownOnce = 1;
}

// The next code after the last stored one; a code of nines only has none at its width and is refused.
static int CadNextCode(char *code, size_t size)
{
    int digits = g_cad.codeDigits > 0 ? g_cad.codeDigits : 4;
    if (db_efind(g_cad.handle, CadKeyNumber()) == 0 && CadCursorCode()[0])
        StrCopy(code, size, CadCursorCode());
    else
        snprintf(code, size, "%0*d", digits < (int)size - 1 ? digits : (int)size - 1, 0);
    bool nines = true;
    for (const char *p = code; *p; p++)
        nines = nines && *p == '9';
    if (nines) {
        const CtlEntry *e = CadField(0);
        MsgInfo("", "%s“%s”の次のコードは、%d桁では付けられません。", e ? e->caption : "", code, (int)strlen(code));
        return -1;
    }
    StrIncDigits(code);
    return 0;
}

int CadLastOrNew()
{
    if (g_cad.handle <= 0)
        return -1;
    // A card opened on a start code updates that record only: it has no new records to offer.
    if (g_cad.entryMode == 0 || g_cad.entryMode == 3)
        return CadLast();
    char code[CAD_CODE_SIZE];
    if (CadNextCode(code, sizeof code) != 0)
        return -1;
    if (!g_cad.locked && g_cad.state == 2)
        CadCodeText(g_cad.shownCode, sizeof g_cad.shownCode);
    g_cad.state = 1;
    CadCodeFieldEnabled(g_cad.entryMode == 1);
    FldSetFocus("/HOME");
    CadShow(2, 0);
    CtlPutText(g_cad.slot, CadCodeName(), code);
    g_cad.changed = 0;
    return 0;
}

int CadCheckNewCode()
{
    char code[CAD_CODE_SIZE];
    CadCodeText(code, sizeof code);
    int rc = 0;
    if (!g_cad.locked && code[0] && db_keyeq(g_cad.handle, code, CadKeyNumber()) == 0) {
        MsgInfo("", "コード番号“%s”はすでに登録されています。", code);
        FldSetFocus(CadCodeName());
        rc = -1;
    }
    (void)db_efind(g_cad.handle, CadKeyNumber());
    return rc;
}

int CadCheckOnLeave()
{
    const CtlEntry *code = CadField(0);
    int current = CtlGetCurrent();
    const CtlEntry *focused = CtlAt(current);
    if (code && focused == code && code->state == CTL_ENABLED)
        return CadCheckNewCode();
    if (focused && CtlIsChanged()) {
        if (++g_cad.changed == 1)
            CadCodeFieldEnabled(false);
    }
    return 0;
}

int CadCopy()
{
    if (g_cad.state != 1) {
        MsgInfo("", "新規登録キーを押した後､複写キーを押してください。");
        return -1;
    }
    if (!g_cad.shownCode[0] || db_keyeq(g_cad.handle, g_cad.shownCode, CadKeyNumber()) != 0) {
        MsgInfo("", "複写元のデータが選択されていません。");
        return -1;
    }
    char code[CAD_CODE_SIZE];
    CadCodeText(code, sizeof code);
    CadShow(1, 0);
    CtlPutText(g_cad.slot, CadCodeName(), code);
    g_cad.changed++; // the copied values are the new record's: a save writes them
    MsgInfo("", "コード番号“%s”のデータを複写しました。", g_cad.shownCode);
    (void)db_efind(g_cad.handle, CadKeyNumber());
    return 0;
}

int CadDelete()
{
    if (g_cad.state != 2) {
        MsgInfo("", "削除するデータが画面に表示されていません。");
        return -1;
    }
    char code[CAD_CODE_SIZE];
    CadCodeText(code, sizeof code);
    if (MsgYesNo("", "%s を削除してもよろしいですか？", code) != IDYES)
        return -1;
    int key = CadKeyNumber();
    if (g_cad.sqlText ? CadSqlDelete(code) != 0
                      : db_keyeq(g_cad.handle, code, key) != 0 || db_delete(g_cad.handle) != 0)
        return -1;
    g_cad.changed = 0;
    if (db_keygt(g_cad.handle, code, key) == 0) {
        CadShowCurrent();
        return 0;
    }
    if (CadLastOrNew() != 0) { // browse mode on an emptied table: nothing to show
        g_cad.state = 0;
        CadShow(2, 0);
    }
    return 0;
}

// Puts the cursor back on the shown record; 0, or -1 when it is gone.
static int CadToShown()
{
    char code[CAD_CODE_SIZE];
    CadCodeText(code, sizeof code);
    return code[0] ? db_keyeq(g_cad.handle, code, CadKeyNumber()) : -1;
}

int CadPrevious()
{
    if (g_cad.state == 1) { // back to the record under the cursor
        CadShowCurrent();
        return 0;
    }
    if (CadToShown() != 0 || db_pread(g_cad.handle) != 0) {
        MessageBeep(MB_ICONHAND);
        (void)CadToShown();
        return -1;
    }
    CadShowCurrent();
    return 0;
}

int CadNext()
{
    if (g_cad.state == 1)
        return CadLastOrNew();
    if (CadToShown() != 0 || db_nread(g_cad.handle) != 0)
        return CadLastOrNew();
    CadShowCurrent();
    return 0;
}
