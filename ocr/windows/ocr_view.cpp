// The sheet window Ocr: the sheet painted over the converted page, the designer's mouse and context menu,
// dropped files, and the check-field list turned into check fields.
#include "ocr/windows/ocr_view.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/fields/sel.h"
#include "framework/controls/ctl.h"
#include "framework/controls/lin.h"
#include "framework/edit/scr_edit.h"
#include "framework/edit/scr_menu.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/hlp.h"
#include "framework/input/scr_bar.h"
#include "framework/input/scr_keys.h"
#include "framework/input/scr_row.h"
#include "framework/paint/drw.h"
#include "framework/paint/drw_ctl.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_fld.h"
#include "framework/screen/sht_view.h"
#include "framework/controls/fld.h"
#include "ocr/design/csv_inp.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/rpt.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/sheet/ocr_ruler.h"
#include "ocr/run/ocr_run.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/design/pln.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/design/sht_lists.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "ocr/design/sht_check_list.h"
#include <shellapi.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Runs the window in which a sheet is painted, edited and read. Messages enter at OcrViewWndProc,
// which passes painting, scrolling, menu choices, drops and owner notices on. s_view holds the
// window's slot from opening to closing, while g_reading supplies the paper, corrections and mode
// that painting and reading share. In layout editing a menu choice or a dropped file can become a
// sheet item and the screen is rebuilt; otherwise dropped images are read one after another. The
// check-field list is checked while it closes and written to TESK_FLD in one transaction once it
// has closed.
constexpr int EDIT_PATH_LIMIT = 100; // bytes of a file that becomes an item
constexpr int READ_PATH_LIMIT = 128; // bytes of a file read as a sheet
constexpr int PAPER_COLOUR = 7, MARGIN_COLOUR = 8;
constexpr int SNAP_GRID_COLOUR = 6, GRID_COLOUR = 5, CENTRE_COLOUR = 2, EDGE_COLOUR = 2, MARK_COLOUR = 1;

// The editing state's extra row of the empty-place menu: the columns of the output table, one of which then
// becomes a new entry box at the place clicked.
const char *const OUTPUT_COLUMN_ROW = "出力項目から記入欄作成";
constexpr int OUTPUT_COLUMN_MENU = 11, OUTPUT_COLUMN_ROWS = 10, ENTRY_BOXES_MAX = 100;

// Reset as a whole when the window opens and closes; a slot of -1 means no sheet is shown.
struct SheetView {
    int slot = -1;
    int draw = 1; // 0 while a second dropped image is read in sheet reading
    int listChanges = 0;
    // Tells at closing how the list was left: 100 discards the changes, 24 is the button that
    // saves. Closing by the window's × leaves another value, which is turned into 100 when the
    // user declines to save.
    int lastListKey = 0;
    // The popup reports only a row number, so the columns must be kept until the choice arrives.
    std::vector<OcrOutputField> columns; // the output table's columns the last column list showed
};
SheetView s_view;
ShtCheckLayout s_layout;

bool Editing()
{
    ScrSlot *s = ScrSlotAt(s_view.slot);
    return s && s->layoutEdit;
}

void Repaint(HWND window)
{
    // UpdateWindow paints before it returns. The reading loop for dropped files needs that, since
    // it handles no messages of its own between two files.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void FocusSheet()
{
    if (HWND sheet = ScrWindow(SCRW_OCR))
        SetFocus(sheet);
    if (s_view.slot >= 0)
        ScrSetCurrentSlot(s_view.slot);
}

void OnOpen(HWND window, int slot)
{
    s_view = SheetView();
    s_view.slot = slot;
    (void)LinLoad(slot);
    ScrSetRowModeChecked(0);
    ScrSlot *s = ScrSlotAt(slot);
    // The owner learns of the opening under its own caller key; a window that owns itself is not
    // told.
    if (s && s->ownerWindow && s->ownerWindow != window)
        SendMessageA(s->ownerWindow, SCRM_OPENED, (WPARAM)(s->callerKey & 0xffff), 0);
    // Neutral factors and offsets, so that a correction from the previous sheet does not displace
    // the first page of this one.
    for (auto &side : g_reading.side)
        side = {1.0, 1.0, 0, 0};
    (void)ShtLoadIndexItems();
    OcrClearValues();
}

void OnClose(HWND window)
{
    if (int held = OcrShownPageImage())
        (void)ImgFree(held); // a failed free has said so; the view lets go of it either way
    // The view lets go of the image before the slot is closed, so a paint that comes during
    // closing does not draw a freed handle.
    OcrSetShownPageImage(0);
    // Taken out before the reset below sets it to -1. A window that never got a slot is closed
    // directly instead.
    int slot = s_view.slot;
    s_view = SheetView();
    if (slot >= 0)
        ScrClose(slot);
    else
        ScrCloseWindow(window);
}

void OnPaint(HWND window)
{
    int slot = ScrSlotOfWindow(window);
    DrwBeginPaint(window, slot);
    ShtPaintSheet();
    // During a run of dropped files in sheet reading draw is 0 and the controls are left out; the
    // paper and the page image are still painted.
    if (slot >= 0 && !(g_reading.readingMode == 2 && s_view.draw == 0))
        ScrPaint(window, slot);
    DrwEndPaint();
}

// The centimetres a scroll position lies nearest to: a line step is the hidden part shared out per hidden
// centimetre, a pixel or two short of one.
int RulerCentimetres(int position) { return (position + OCR_PIXELS_PER_CM / 2) / OCR_PIXELS_PER_CM; }

void OnScroll(HWND window, int bar, WPARAM wparam)
{
    // Scrolling is ignored while a line is being dragged.
    if (g_scrDrag.kind == SCR_DRAG_LINE)
        return;
    int slot = ScrSlotOfWindow(window);
    const ReadingState &r = g_reading;
    RECT client;
    GetClientRect(window, &client);
    if (bar == SB_HORZ) {
        // Whole centimetres of paper outside the window: paper 21 cm wide in a window showing 15
        // leaves 6 steps. The scroll call gets at least 1, also when the whole paper fits.
        int hidden = r.paper.widthCm - client.right / OCR_PIXELS_PER_CM;
        int position = ScrBarOnHScrollSnap(window, slot, SB_HORZ, wparam, 0, hidden > 0 ? hidden : 1, 1, 0, 0);
        // The ruler gets the rounded centimetre rather than the raw position and is repainted to
        // match the sheet.
        g_reading.rulerOffsetX = RulerCentimetres(position);
        OcrInvalidateHorzRuler();
    } else {
        int hidden = r.paper.heightCm - client.bottom / OCR_PIXELS_PER_CM;
        int position = ScrBarOnVScrollSnap(window, slot, SB_VERT, wparam, 0, hidden > 0 ? hidden : 1, 1, 0, 0);
        g_reading.rulerOffsetY = RulerCentimetres(position);
        OcrInvalidateVertRuler();
    }
}

// A new item of the sheet at (x, y), from a file or named after a column, written and shown: 0 or -1.
int AddNewItem(int x, int y, const char *name, const char *path, int valueType, int length)
{
    // -1 stands for no existing control, so the editor prepares a new item at this point.
    PlnSetTarget(-1, x, y);
    int table = PlnPrepareItem(1, name, path, valueType, length);
    if (table < 0)
        return -1;
    // The table is reported as gone before its handle is closed, so that the handle is not used
    // afterwards.
    ShtForgetFldTable(table);
    db_close(table);
    ShtSetItemsChanged(1);
    return ShtRebuildScreen(s_view.slot, 1);
}

// The output table's columns offered at the place of the right click; -1 when there are none to offer.
int OpenOutputColumnList()
{
    int count = OcrOutputFields(s_view.columns);
    if (count <= 0) {
        MsgInfo("", "“%s”をオープンできません。", g_reading.outputTable);
        return -1;
    }
    std::string text;
    // Builds a quoted list: columns A and B become "A","B".
    for (const OcrOutputField &f : s_view.columns)
        text += (text.empty() ? "\"" : ",\"") + f.name + "\"";
    ScrSetCurrentSlot(s_view.slot);
    return SelOpenPopupList(text.c_str(), OUTPUT_COLUMN_ROWS, OUTPUT_COLUMN_MENU);
}

// The chosen column (row from 1) becomes a new entry box named after it, of its type and width, where the
// menu was opened.
int MakeOutputColumnItem(int row)
{
    // The focus goes back to the sheet first, so this also happens when the row lies outside the
    // list and nothing is created.
    FocusSheet();
    if (row < 1 || row > (int)s_view.columns.size())
        return -1;
    const OcrOutputField &f = s_view.columns[row - 1];
    // The popup context still holds the place of the right click, and the new box goes there.
    const ScrPopupContext &p = ScrPopup();
    PlnSetKind(PLN_ENTRY);
    // A column 250 wide becomes 100 boxes.
    int width = f.width > ENTRY_BOXES_MAX ? ENTRY_BOXES_MAX : f.width; // as many boxes as the editor allows
    return AddNewItem(p.x, p.y, f.name.c_str(), "", f.type, width);
}

// The context menu's choices.
void OnPopupChoice(int kind)
{
    int row = ScrLastRow();
    const ScrPopupContext &p = ScrPopup();
    if (kind == OUTPUT_COLUMN_MENU) {
        (void)MakeOutputColumnItem(row);
        return;
    }
    if (kind == SCR_POPUP_EMPTY) {
        if (Editing()) {
            // The editor works on the target set last, so the clicked place is set before any of
            // its dialogs opens.
            PlnSetTarget(-1, p.x, p.y);
            if (row == 1)
                (void)PlnOpen(1);
            else if (row == 2)
                (void)PlnOpen(5);
            else if (row == 3)
                (void)PlnOpen(2);
            else if (row == 4) {
                OcrClearValues();
                ScrSetCurrentSlot(s_view.slot);
                // The same call enters and leaves editing for the current slot, so the slot is set
                // first and the matching enter or leave step must follow.
                ScrToggleEdit();
                ShtLeaveEditMode();
            } else if (row == 5) {
                (void)OpenOutputColumnList();
            }
        } else if (row == 1) {
            ScrSetCurrentSlot(s_view.slot);
            ScrToggleEdit();
            ShtEnterEditMode();
            (void)ShtAddKeyField();
        }
        return;
    }
    if (kind != SCR_POPUP_ITEM)
        return;
    PlnSetTarget(p.control, p.x, p.y);
    const CtlEntry *item = CtlAt(p.control);
    // A check item with several boxes has a three-row menu without the repeat row, so its rows 2
    // and 3 mean delete and copy.
    bool inArray = item && item->type == CTL_TYPE_CHECK && item->arrayCount > 1;
    enum { NO_ACTION, EDIT_ITEM, REPEAT_ITEM, DELETE_ITEM, COPY_ITEM } action = NO_ACTION;
    if (p.itemKind == SCR_ITEM_MENU_BITMAP)
        action = row == 1 ? DELETE_ITEM : NO_ACTION;
    else if (inArray)
        action = row == 1 ? EDIT_ITEM : row == 2 ? DELETE_ITEM : row == 3 ? COPY_ITEM : NO_ACTION;
    else if (p.rows == 5 && row == 2) {
        // The master definition of other programs' entry menu: its columns are edited in 記入欄一覧.
        (void)ShtListCommand(123, 1, Editing() ? 1 : 0);
        return;
    } else {
        // In the five-row menu row 2 has been handled above. Rows 3, 4 and 5 become 2, 3 and 4,
        // that is repeat, delete and copy.
        if (p.rows == 5 && row > 2)
            row--; // the rows after it are the four-row menu's
        action = row == 1   ? EDIT_ITEM
                 : row == 2 ? REPEAT_ITEM
                 : row == 3 ? DELETE_ITEM
                 : row == 4 ? COPY_ITEM
                            : NO_ACTION;
    }
    if (action == EDIT_ITEM)
        (void)PlnOpen(0);
    else if (action == REPEAT_ITEM)
        (void)PlnOpen(4);
    else if (action == DELETE_ITEM)
        (void)PlnDeleteItem();
    else if (action == COPY_ITEM)
        (void)PlnDuplicateItem();
}

// Every row of the list's table passes the item-name check (codes from the column given): 0 or -1.
int CheckListNames(int table, const char *codeColumn)
{
    // Stops at the first name refused. A table that is not open or has no rows passes.
    for (int rc = table > 0 ? db_fetch(table, 2) : -1; rc == 0; rc = db_nread(table))
        if (ShtCheckItemName(db_getstr(table, "領域名"), db_getstr(table, codeColumn)) != 0)
            return -1;
    return 0;
}

// Owner handling of the check-field list ('9') and the order list ('7').
void OnCheckListMessage(UINT message)
{
    int table = LstTableByKey('9');
    switch (message) {
    case SCRM_OPENED:
        s_view.listChanges = 0;
        s_view.lastListKey = 0;
        // Only a list without rows gets these starting values. They are millimetres:
        // ShtCheckMarkLayout compares them with the paper size in millimetres.
        if (table > 0 && db_fetch(table, 2) != 0) {
            FldSetInt("Ｘ座標", 140);
            FldSetInt("Ｙ座標", 50);
            FldSetInt("行送り", 16);
        }
        return;
    case SCRM_NOTIFY: {
        int key = ScrLastKey();
        s_view.lastListKey = key;
        if (key == 3)
            s_view.listChanges++;
        else if (key == 21)
            (void)CsvInpOpen(0, 0, 0);
        else if (key == 22) {
            // The second form of the import needs questions to work on, so an empty list gets the
            // message instead.
            if (table > 0 && db_fetch(table, 2) == 0)
                (void)CsvInpOpen(1, 0, 0);
            else
                MsgInfo("", "処理を行う質問が登録されていません。");
        } else if (key == 23 && table > 0)
            (void)db_exec(table, "delete from TESK_LST");
        else if (key == 24)
            SendMessageA(GetActiveWindow(), SCRM_CLOSE, 0, 0);
        return;
    }
    case SCRM_QUERYCLOSE:
        // The list's own changes (an import, a fill, all deleted) count as the typed ones do.
        if (LstIsChanged() || CtlIsChanged())
            s_view.listChanges++;
        if (s_view.lastListKey == 100) {
            // Refusing to discard keeps the list open with its changes.
            if (s_view.listChanges > 0 && MsgYesNo("", "変更された内容を破棄してもよろしいですか？") != IDYES)
                LstSetHandled();
            return;
        }
        // Closed by the window's × rather than by one of its buttons: the changes are saved only when the
        // user says so, else discarded as "キャンセル" does.
        if (s_view.lastListKey != 24 && s_view.listChanges > 0 &&
            MsgYesNo("", "変更された内容を保存しますか？") != IDYES) {
            s_view.lastListKey = 100;
            return;
        }
        // The fields are read now because the writing happens in SCRM_CLOSED, after the list and
        // its fields are gone; s_layout carries the values across.
        s_layout.startY = FldGetInt("Ｙ座標");
        s_layout.startX = FldGetInt("Ｘ座標");
        s_layout.pitch = FldGetInt("行送り");
        // A refused name or position keeps the list open. The layout is checked only when the
        // names have passed, so the user gets one message at a time.
        if (CheckListNames(table, "一覧コード") != 0 || (table > 0 && ShtCheckMarkLayout(table) != 0))
            LstSetHandled();
        return;
    case SCRM_CLOSED:
        // An unchanged list is not written, so merely opening and closing it leaves TESK_FLD
        // alone.
        if (s_view.lastListKey != 100 && s_view.listChanges > 0)
            (void)ShtWriteCheckFields();
        // Both windows are enabled before the focus is set, because Windows does not give the
        // keyboard focus to a disabled window.
        if (HWND reading = ScrWindow(SCRW_DOVI_READ))
            EnableWindow(reading, TRUE);
        if (HWND sheet = ScrWindow(SCRW_OCR))
            EnableWindow(sheet, TRUE);
        FocusSheet();
        return;
    default:
        return;
    }
}

void OnOwnerMessage(UINT message, int key)
{
    if (key == '9') {
        OnCheckListMessage(message);
        return;
    }
    if (key != '7')
        return;
    if (message == SCRM_QUERYCLOSE) {
        if (CheckListNames(LstTableByKey('7'), "領域コード") != 0) {
            LstSetHandled();
            // A refused close also ends row-select mode 4, and the repaint removes its display.
            if (ScrCurSlot().rowSelectMode == 4) {
                (void)ScrSetRowModeChecked(0);
                InvalidateRect(ScrCurSlot().window, nullptr, TRUE);
            }
        }
    } else if (message == SCRM_CLOSED) {
        (void)ShtRebuildScreen(s_view.slot, 1);
        FocusSheet();
    }
}
} // namespace

ShtCheckLayout &ShtCheckFieldLayout() { return s_layout; }

// ---- Painting ----

void ShtDrawMark(int x, int y, int size)
{
    // Position and size are millimetres, drawn at 4 pixels each: a mark of size 2 at (6, 6) covers
    // pixels 24 to 32 both ways.
    DrwRectStyled(x * 4, y * 4, (x + size) * 4, (y + size) * 4, 0, PS_SOLID, MARK_COLOUR, 6, MARK_COLOUR);
}

void ShtDrawMarks()
{
    const ReadingState &r = g_reading;
    if (r.markMode == 0)
        return;
    bool back = strcmp(ShtCurrentCode(), "0002") == 0;
    // The sheet's own offsets count only when both are above 0; otherwise the marks stand 6 mm
    // from the edges. ShtSetMarkSize makes the same choice and has to change together with this.
    if (r.markOffsetX > 0 && r.markOffsetY > 0) {
        ShtDrawMark(r.markOffsetX, r.markOffsetY, 2);
        // Mirrored at the right edge with the mark's own size taken off: on 210 mm paper an offset
        // of 10 puts it at 198, so it ends 10 mm from the edge.
        ShtDrawMark(r.paper.widthMm - r.markOffsetX - 2, r.markOffsetY, 2);
        // The back page has a third mark, 4 mm below the first.
        if (back)
            ShtDrawMark(r.markOffsetX, r.markOffsetY + 4, 2);
        return;
    }
    ShtDrawMark(6, 6, 2);
    ShtDrawMark(r.paper.widthMm - 8, 6, 2);
    if (back)
        ShtDrawMark(6, 10, 2);
}

void ShtDrawMarkAreas(int a, int b)
{
    // Unlike the marks, the areas come in pixels, one frame of a by b in each corner of the paper.
    if (g_reading.markMode == 0)
        return;
    int w = g_reading.paper.widthMm * 4, h = g_reading.paper.heightMm * 4;
    DrwSetPenStyle(PS_DASH);
    DrwFrame(0, 0, a, b, 1, EDGE_COLOUR);
    DrwFrame(w - a, 0, w, b, 1, EDGE_COLOUR);
    DrwFrame(0, h - b, a, h, 1, EDGE_COLOUR);
    DrwFrame(w - a, h - b, w, h, 1, EDGE_COLOUR);
    // The pen style stays set for later drawing, so it is put back to solid.
    DrwSetPenStyle(PS_SOLID);
}

void ShtSetMarkRect(int x, int y, int size) { ShtSetRefBox({x * 4, y * 4, (x + size) * 4, (y + size) * 4}); }

void ShtSetMarkSize()
{
    const ReadingState &r = g_reading;
    if (r.markMode == 0)
        return;
    // Only the top left mark becomes the reference box.
    if (r.markOffsetX > 0 && r.markOffsetY > 0)
        ShtSetMarkRect(r.markOffsetX, r.markOffsetY, 2);
    else
        ShtSetMarkRect(6, 6, 2);
}

void ShtPaintSheet()
{
    const ReadingState &r = g_reading;
    // Without a paper size there is nothing to paint yet.
    if (r.paper.widthCm == 0)
        return;
    int w = r.paper.widthMm * 4, h = r.paper.heightMm * 4;
    DrwRectStyled(0, 0, w, h, 0, PS_SOLID, PAPER_COLOUR, 6, PAPER_COLOUR);
    // The scroll range counts whole centimetres, so it can reach past a paper that is not a whole
    // number of them; the strip between is painted in the margin colour.
    int fullW = r.paper.widthCm * OCR_PIXELS_PER_CM, fullH = r.paper.heightCm * OCR_PIXELS_PER_CM;
    // This strip takes in the lower right corner, so the one below needs to reach only to the
    // paper's width.
    if (fullW > w)
        DrwRectStyled(w, 0, fullW, fullH > h ? fullH : h, 0, PS_SOLID, MARGIN_COLOUR, 6, MARGIN_COLOUR);
    if (fullH > h)
        DrwRectStyled(0, h, w, fullH, 0, PS_SOLID, MARGIN_COLOUR, 6, MARGIN_COLOUR);
    bool editing = Editing();
    int image = OcrShownPageImage();
    // While editing, the scanned page is shown only when the image display is on.
    if (image && (!editing || r.imageDisplay == 1)) {
        int side = strcmp(ShtCurrentCode(), "0002") == 0 ? 1 : 0;
        const OcrSideCorrection &c = r.side[side];
        // These values are divisors below; one that is 0 or negative is replaced by 1.0.
        double ew = c.extraWidth > 0 ? c.extraWidth : 1.0, eh = c.extraHeight > 0 ? c.extraHeight : 1.0;
        double rx = r.ratioX > 0 ? r.ratioX : 1.0, ry = r.ratioY > 0 ? r.ratioY : 1.0;
        int iw = 0, ih = 0;
        ImgSize(image, &iw, &ih);
        // The corrections shrink the image to the sheet's 4 pixels per millimetre: 1654 pixels at
        // ratio 1.97 and extra width 1.0 are drawn 839 wide, against 840 for 210 mm paper. The
        // offsets are scaled the same way, while the shifts are already in sheet pixels.
        DrwImage(image, (int)(r.shiftX - c.offsetX / rx / ew), (int)(r.shiftY - c.offsetY / ry / eh),
                 (int)(iw / rx / ew), (int)(ih / ry / eh));
    }
    if (editing) {
        int colour = ScrSheetSnap() ? SNAP_GRID_COLOUR : GRID_COLOUR;
        DrwSetPenStyle(PS_SOLID);
        // Over the page image a single frame replaces the grid, which would cover the scan.
        if (r.imageDisplay == 1) {
            DrwFrame(10, 10, w - 11, h - 11, 2, colour);
        } else {
            // The spacing is in millimetres and is also the step of both loops, so it must stay
            // above 0.
            ShtGuides g = ShtGuideSpacing();
            for (int x = g.across * 4; x < w; x += g.across * 4)
                DrwLine(x, 1, x, h - 1, 1, colour);
            for (int y = g.down * 4; y < h; y += g.down * 4)
                DrwLine(1, y, w - 1, y, 1, colour);
        }
        DrwLine(w / 2, 0, w / 2, h, 1, CENTRE_COLOUR);
        DrwLine(0, h / 2, w, h / 2, 1, CENTRE_COLOUR);
    }
    DrwSetPenStyle(PS_SOLID);
    DrwFrame(20, 20, w - 20, h - 20, 1, EDGE_COLOUR);
    ShtDrawMarks();
    // The division comes first and drops the remainder: an area of 100 gives 12 and then 48
    // pixels, so the frames fall on whole millimetres.
    ShtDrawMarkAreas(r.markAreaWidth / 8 * 4, r.markAreaHeight / 8 * 4);
}

// ---- The check-field list ----

int ShtChoiceCount(const char *overlay)
{
    if (!overlay || !overlay[0])
        return 1;
    int commas = 0;
    for (const char *p = overlay; *p; p++) {
        // A double-byte character is stepped over whole, so its second byte is not tested as a
        // comma.
        if (StrIsLead((unsigned char)*p) && p[1]) {
            p++;
            continue;
        }
        if (*p == ',')
            commas++;
    }
    // "A,B,C" gives 3 choices by its two commas. Without a comma each byte is a choice, so "ABC"
    // also gives 3; an empty text has given 1 above.
    return commas > 0 ? commas + 1 : (int)strlen(overlay);
}

int ShtCheckMarkLayout(int table)
{
    const ReadingState &r = g_reading;
    ShtCheckLayout &l = s_layout;
    // Sorted by code, rows that have none yet come first, so looking at the first row tells
    // whether the list holds new questions.
    bool rows = db_toppos(table, "\"領域コード\"") == 0;
    if (rows && !db_getstr(table, "領域コード")[0] && l.startY == 0) {
        char page[2 * SHT_CODE_SIZE + 1];
        if (DbEscapeLiteral(page, sizeof page, ShtCurrentCode()) == 0) {
            int fld = ShtOpenTable("TESK_FLD",
                                   "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"領域コード\">='0001' and "
                                   "\"領域コード\"<='0999' and \"編集\"='ﾁｪｯｸ'",
                                   page);
            if (fld > 0) {
                // The page's existing check fields, from the top down, supply a start not yet set:
                // fields at Y 200 and 240 give a start of 50 and a spacing of 10. With a single
                // field the spacing stays as entered.
                if (db_toppos(fld, "\"Ｙ座標\",\"領域コード\"") == 0) {
                    int x = db_getint(fld, "Ｘ座標"), y = db_getint(fld, "Ｙ座標");
                    l.startX = x / 4, l.startY = y / 4;
                    if (db_nread(fld) == 0)
                        l.pitch = (db_getint(fld, "Ｙ座標") - y) / 4;
                }
                db_close(fld);
            }
        }
    }
    // An empty list passes, whatever the start and spacing are.
    if (!rows)
        return 0;
    if (l.startX * 4 >= r.paper.widthMm * 4) {
        MsgInfo("", "チェック欄を印字する位置が用紙の幅を超えました。開始位置を調整してください。");
        return -1;
    }
    int y = l.startY * 4;
    // Walks the rows as the writing will place them. From 50 at a spacing of 16 on paper 297 mm
    // high, the sixteenth row stands at 290 and passes; a seventeenth at 306 is refused.
    for (int rc = db_toppos(table, "\"一覧コード\""); rc == 0; rc = db_nread(table)) {
        // Only rows without a code need a start and a spacing; the others already have a place on
        // the sheet, and the writing leaves it alone while one of the three values is 0.
        if (!db_getstr(table, "領域コード")[0]) {
            if (l.startX == 0 || l.startY == 0) {
                MsgInfo("", "「先頭のチェック欄の開始位置」を設定してください。");
                return -1;
            }
            if (l.pitch == 0) {
                MsgInfo("", "「質問と質問の間隔」を設定してください。");
                return -1;
            }
        }
        if (y >= r.paper.heightMm * 4) {
            MsgInfo("", "チェック欄を印字する位置が用紙の高さを超えました。「行送り」を調整してください。");
            return -1;
        }
        y += l.pitch * 4;
    }
    return 0;
}

namespace
{
// Fills the record buffer only. The caller adds the list row's values, then the position, and
// writes the record.
void SetNewCheckField(int fld, const char *code)
{
    db_clear(fld);
    db_setstr(fld, "ＯＣＲコード", ShtCurrentCode());
    db_setstr(fld, "領域コード", code);
    db_setstr(fld, "種別", "TESK");
    db_setstr(fld, "編集", "ﾁｪｯｸ");
    db_setstr(fld, "タイトル位置", "←");
    db_setint(fld, "サイズ", 7);
    db_setstr(fld, "全半角", "半角");
    db_setstr(fld, "文字型", "文字");
    // Holds until CopyListRow sets it from the row's maximum.
    db_setint(fld, "少数部桁数", 1);
    db_setint(fld, "空白不可", 1);
    db_setstr(fld, "文字種別", "Ｍ");
    db_setstr(fld, "背景色", "↑");
    db_setint(fld, "網掛け", 1);
    db_setstr(fld, "タイプ", "");
}

// The list row's values copied into the TESK_FLD record buffer.
void CopyListRow(int fld, int lst)
{
    db_setstr(fld, "領域名", db_getstr(lst, "領域名"));
    db_setstr(fld, "タイトル", db_getstr(lst, "タイトル"));
    // Copied because the text is needed again for the choice count, after more reads from the
    // list.
    std::string overlay = db_getstr(lst, "重ね文字");
    ShtSetSplitText(fld, "重ね文字", overlay.c_str());
    int width = db_getint(lst, "横幅"), height = db_getint(lst, "高さ"), gap = db_getint(lst, "Ｂサイズ");
    // A size left at 0 is stored as 5 and an empty gap as 20.
    db_setint(fld, "横幅", width == 0 ? 5 : width);
    db_setint(fld, "高さ", height == 0 ? 5 : height);
    db_setint(fld, "Ｂサイズ", gap == 0 ? 20 : gap);
    db_setint(fld, "マーク型", db_getint(lst, "マーク型"));
    db_setint(fld, "しきい値", db_getint(lst, "しきい値"));
    int most = db_getint(lst, "最大数"); // a row typed without it allows one mark, as a new check field does
    db_setint(fld, "少数部桁数", most <= 0 ? 1 : most);
    // The number of choices is not typed but counted from the overlay text, so the two stay in
    // step.
    db_setint(fld, "文字数", ShtChoiceCount(overlay.c_str()));
    db_setstr(fld, "有効文字種", "1100000000");
}

struct ListRow {
    std::string code;
};
} // namespace

// Brings the page's check fields in line with the list: fields the list dropped are deleted, known
// codes rewritten and the rest added, all in one transaction on TESK_FLD. The list is emptied only
// after the commit, so a failure loses nothing the user typed.
int ShtWriteCheckFields()
{
    char page[2 * SHT_CODE_SIZE + 1];
    if (DbEscapeLiteral(page, sizeof page, ShtCurrentCode()) != 0)
        return -1;
    int lst = ShtOpenTable("TESK_LST", "");
    if (lst < 0)
        return -1;
    // The table covers this page's codes 0001 to 0999 of every item kind, as a new code must not
    // meet one that another kind of item uses.
    int fld = ShtOpenTable("TESK_FLD",
                           "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"領域コード\">='0001' and "
                           "\"領域コード\"<='0999'",
                           page);
    if (fld < 0) {
        db_close(lst);
        return -1;
    }
    // The codes the list still carries, and the highest code on the page.
    std::vector<std::string> listed;
    for (int rc = db_toppos(lst, "\"一覧コード\""); rc == 0; rc = db_nread(lst))
        if (db_getstr(lst, "領域コード")[0])
            listed.push_back(db_getstr(lst, "領域コード"));
    bool failed = db_begintran(fld) != 0;
    std::string highest;
    std::vector<std::string> removed;
    for (int rc = db_toppos(fld, "\"領域コード\""); rc == 0 && !failed; rc = db_nread(fld)) {
        std::string code = db_getstr(fld, "領域コード");
        // Codes are digits with leading zeros, so comparing them as text gives their numeric order
        // while they have the same length.
        if (code > highest)
            highest = code;
        bool check = strcmp(db_getstr(fld, "編集"), "ﾁｪｯｸ") == 0;
        bool kept = false;
        for (const auto &c : listed)
            kept = kept || c == code;
        // Only check fields can be removed. The codes are collected here and deleted after the
        // loop, so the walk is not disturbed. A removed code still counts for the highest, so this
        // run does not give it out again.
        if (check && !kept)
            removed.push_back(code);
    }
    for (const auto &code : removed) {
        if (failed)
            break;
        char literal[2 * SHT_CODE_SIZE + 1];
        if (DbEscapeLiteral(literal, sizeof literal, code.c_str()) != 0)
            failed = true;
        std::string sql = std::string("delete from TESK_FLD where \"ＯＣＲコード\"='") + page +
                          "' and \"領域コード\"='" + literal + "'";
        if (!failed && db_exec(fld, sql.c_str()) != 0)
            failed = true;
    }
    const ShtCheckLayout &l = s_layout;
    // Either all three values are set and each listed field is placed anew in list order, known
    // ones included, or no position is touched.
    bool place = l.startX != 0 && l.startY != 0 && l.pitch != 0;
    int y = l.startY * 4;
    for (int rc = db_toppos(lst, "\"一覧コード\""); rc == 0 && !failed; rc = db_nread(lst)) {
        std::string code = db_getstr(lst, "領域コード");
        // A successful search also sets the row that db_rewrite changes. A row whose code is no
        // longer on the page is added again under a new code.
        bool isNew = code.empty() || db_search(fld, code.c_str(), "領域コード") != 0;
        if (isNew) {
            char next[SHT_CODE_SIZE] = "0001";
            // On a page whose highest code is "0012" the new field gets "0013"; an empty page
            // starts at "0001".
            if (!highest.empty()) {
                StrCopy(next, sizeof next, highest.c_str());
                StrIncDigits(next);
            }
            // Carried forward so that the next new row of this run gets the following code.
            highest = next;
            SetNewCheckField(fld, next);
        }
        CopyListRow(fld, lst);
        if (place) {
            db_setint(fld, "Ｘ座標", l.startX * 4);
            db_setint(fld, "Ｙ座標", y);
            // Moves on for each row written, so fields and positions keep the list's order.
            y += l.pitch * 4;
        }
        if ((isNew ? db_write(fld) : db_rewrite(fld)) != 0)
            failed = true;
    }
    if (failed || db_commit(fld) != 0) {
        (void)db_rollback(fld);
        db_close(fld);
        db_close(lst);
        MsgInfo("", "チェック欄をシートに書き込めません。チェック欄一覧はそのまま残します。");
        return -1;
    }
    db_close(fld);
    if (db_toppos(lst, "\"一覧コード\"") == 0)
        (void)db_exec(lst, "delete from TESK_LST");
    db_close(lst);
    // The screen is rebuilt after the commit, so that it shows the new fields.
    if (s_view.slot >= 0)
        (void)ShtRebuildScreen(s_view.slot, 1);
    ShtSetItemsChanged(1);
    return 0;
}

// ---- Dropped files ----

namespace
{
// The dropped path n; its length asked first, so nothing is cut. false when it is longer than limit
// (after the message of that state).
bool DroppedPath(HDROP drop, UINT n, int limit, std::string &path, bool editing)
{
    UINT length = DragQueryFileA(drop, n, nullptr, 0);
    // One byte more than the path for the closing null, which the resize below takes off again.
    std::string buffer(length + 1, '\0');
    DragQueryFileA(drop, n, &buffer[0], length + 1);
    buffer.resize(length);
    path = buffer;
    if ((int)length <= limit)
        return true;
    if (editing)
        MsgInfo("", "ファイル名（フォルダ名を含む）は、100バイト以内の長さにしてください。\n\n〔%s〕", path.c_str());
    else
        MsgInfo("", "ファイル名（フォルダ名を含む）は、%dバイト以内の長さにしてください。\n\n〔%s〕", limit,
                path.c_str());
    return false;
}

int DropInEditing(HDROP drop)
{
    std::string path;
    // While editing, only the first of several dropped files is used.
    if (!DroppedPath(drop, 0, EDIT_PATH_LIMIT, path, true))
        return -1;
    char ext[16] = "";
    (void)FilExtUpper(ext, path.c_str());
    if (strcmp(ext, "BMP") == 0 || strcmp(ext, "JPG") == 0 || strcmp(ext, "TXT") == 0) {
        POINT p = {0, 0};
        DragQueryPoint(drop, &p);
        ScrSlot *s = ScrSlotAt(s_view.slot);
        // The drop point is relative to the window, so the slot's drawing offset is added: a drop
        // at 50 with an offset of 200 lands at 250 on the sheet.
        int x = p.x + (s ? s->drawX : 0), y = p.y + (s ? s->drawY : 0);
        ScrSetCurrentSlot(s_view.slot);
        return AddNewItem(x, y, "", path.c_str(), 0, 0);
    }
    if (strcmp(ext, "CSV") == 0) {
        return ShtOpenCheckListWithCsv(path.c_str()) == 0 ? 0 : -1;
    }
    MsgInfo("", "拡張子“%s”のファイルは使えません。\n\n〔%s〕", ext, path.c_str());
    return -1;
}

int DropInReading(HWND window, HDROP drop)
{
    ReadingState &r = g_reading;
    if (ShtCheckSheet() != 0)
        return -1;
    if (r.firstMarkX == -1 || r.firstMarkY == -1)
        r.readingMode = 1;
    DWORD start = GetTickCount();
    // The read contents are printed over the sheet when the sheet record says so (not in a test read).
    int print = 0;
    if (r.readingMode != 1 && r.papTable > 0 && db_search(r.papTable, "0001", "ＯＣＲコード") == 0)
        print = db_getint(r.papTable, "内容印刷");
    (void)OcrLoadPrintOffsets();
    if (print) {
        // One output is opened for all the dropped files and ended after the last. If it cannot be
        // opened, no file is read.
        OutSetSheetMode(2);
        RptBegin(window, r.paper.code, r.paper.orientation, 6, 0, 0);
        if (OutOpen(1, "O", 0, 0, -1) == 0)
            return -1;
    }
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    int read = 0, result = 0;
    // From here to OcrReadStepEnd a close command from another process is held back. The loop is
    // left by break rather than return so that the end is reached.
    OcrReadStepBegin();
    for (UINT i = 0; i < count; i++) {
        std::string path;
        if (!DroppedPath(drop, i, READ_PATH_LIMIT, path, false)) {
            result = -1;
            break;
        }
        char ext[16] = "";
        (void)FilExtUpper(ext, path.c_str());
        int rc = 0;
        if (strcmp(ext, "TIF") == 0) {
            int pages = 0, bits = 0;
            if (ImgFilePages(path.c_str(), &pages, &bits) != 0)
                pages = 0; // an unreadable file has no pages: the page check refuses it
            rc = OcrCheckFilePages(pages);
            if (rc == 0)
                rc = OcrReadTiffFile(path.c_str(), pages);
        } else if (strcmp(ext, "BMP") == 0) {
            // A bitmap passes the same check as a TIFF, with 0 for its pages.
            rc = OcrCheckFilePages(0);
            if (rc == 0)
                rc = OcrReadBmpFile(path.c_str());
        } else {
            // Files of other kinds are passed over without a message and do not stop the run.
            continue;
        }
        // The first file that fails ends the run; those read before it remain and are counted in
        // the statistics.
        if (rc != 0) {
            result = -1;
            break;
        }
        read++;
        // Of four files the first is painted with its controls, the second and third without, and
        // the fourth with them again.
        s_view.draw = read >= 2 && i + 1 < count ? 0 : 1;
        Repaint(window);
    }
    // Set again because a break or a skipped last file can leave it at 0, and the controls would
    // then stay hidden in sheet reading.
    s_view.draw = 1;
    Repaint(window);
    if (print)
        OutEnd();
    OcrReadStepEnd();
    if (read > 0 && r.readingMode == 2)
        OcrShowRunStats(read, start, GetTickCount());
    return result;
}
} // namespace

int OcrDropFiles(HDROP drop)
{
    HWND window = ScrWindow(SCRW_OCR);
    if (window)
        SetFocus(window);
    ScrDragStart();
    int result = Editing() ? DropInEditing(drop) : DropInReading(window, drop);
    // Frees the memory Windows holds for the drop. Both branches return to this point, and the
    // handle must not be used after it.
    DragFinish(drop);
    return result;
}

LRESULT CALLBACK OcrViewWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
        UpdateWindow(window);
        return 0;
    case WM_SETFOCUS:
        ScrOnSetFocus();
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_TIMER:
        CtlHoverHelp();
        return 0;
    case WM_HSCROLL:
        OnScroll(window, SB_HORZ, wparam);
        // Scrolling by the bar hands the focus to the reading window; the mouse wheel leaves it
        // where it is.
        if (HWND reading = ScrWindow(SCRW_DOVI_READ))
            SetFocus(reading);
        return 0;
    case WM_VSCROLL:
        OnScroll(window, SB_VERT, wparam);
        if (HWND reading = ScrWindow(SCRW_DOVI_READ))
            SetFocus(reading);
        return 0;
    case WM_MOUSEWHEEL:
        // Only the sign of the wheel movement counts, one line step for each message. The cast to
        // short is needed to see a negative value.
        OnScroll(window, SB_VERT, (short)HIWORD(wparam) < 0 ? SB_LINEDOWN : SB_LINEUP);
        return 0;
    case WM_MOUSEMOVE:
        ScrOnMouseMove(window, lparam);
        return 0;
    case WM_LBUTTONDOWN:
        SelCloseIfOpen();
        // The press picks among the current slot's controls: the sheet's slot is made current first, as
        // the reading window's tools leave their own screen current.
        if (int slot = ScrSlotOfWindow(window); slot >= 0)
            ScrSetCurrentSlot(slot);
        // The casts keep coordinates negative when the pointer is left of or above the window.
        ScrSetPointer(window, (short)LOWORD(lparam), (short)HIWORD(lparam));
        // The two picks are tried in turn, and a line is looked for only when neither hits and
        // line editing is on.
        if (ScrLButtonDownSheet(1) < 0 && ScrLButtonDownSheet(2) < 0 && g_reading.lineEditing == 1)
            (void)LinPick();
        return 0;
    case WM_LBUTTONUP:
        ScrOnLButtonUp(window, lparam);
        return 0;
    case WM_LBUTTONDBLCLK:
        return 0;
    case WM_RBUTTONDOWN:
        // A right click neither focuses the sheet nor makes its slot current: the menu finds the item under
        // the pointer in the current slot, so the sheet's slot is made current first.
        if (g_reading.readingMode == 1) {
            if (int slot = ScrSlotOfWindow(window); slot >= 0)
                ScrSetCurrentSlot(slot);
            // The row for making an entry box from an output column is offered only when an output
            // table is set; otherwise the text is cleared so that an earlier one does not stay.
            ShtSetMenuExtraRow(g_reading.outputTable[0] ? OUTPUT_COLUMN_ROW : "");
            (void)ShtContextMenu();
        }
        return 0;
    case WM_DROPFILES:
        (void)OcrDropFiles((HDROP)wparam);
        return 0;
    case SCRM_COMMAND:
        // Command 100 closes the sheet first and then the reading window around it, looked up only
        // after the sheet has gone. Any other command just commits the edit in progress.
        if (wparam == 100) {
            SendMessageA(window, SCRM_CLOSE, 0, 0);
            HWND reading = ScrWindow(SCRW_DOVI_READ);
            if (reading && IsWindowVisible(reading))
                SendMessageA(reading, SCRM_CLOSE, 0, 0);
        } else {
            CtlCommitEdit();
        }
        return 0;
    case SCRM_KEYFOUND:
        return 0;
    case SCRM_CHANGED: {
        // A change in the sheet is passed to the owner as a notice under its caller key, unless
        // the window owns itself.
        ScrSlot *s = ScrSlotAt(s_view.slot);
        if (s && s->ownerWindow && s->ownerWindow != window)
            SendMessageA(s->ownerWindow, SCRM_NOTIFY, (WPARAM)(s->callerKey & 0xffff), 0);
        return 0;
    }
    case SCRM_OPEN:
        OnOpen(window, (int)wparam);
        return 0;
    case SCRM_NOTIFY:
    case SCRM_OPENED:
    case SCRM_CLOSED:
    case SCRM_QUERYCLOSE:
        OnOwnerMessage(message, (int)wparam);
        return 0;
    case SCRM_POPUPCHOICE:
        OnPopupChoice((int)lparam);
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        OnClose(window);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
