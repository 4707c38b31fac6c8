// The image check windows: how the converted page meets the sheet's read boxes, at twice the sheet
// view's scale, with rulers in centimetres.
#include "ocr/windows/with_frame.h"
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_bar.h"
#include "framework/paint/drw.h"
#include "framework/paint/drw_ctl.h"
#include "framework/paint/drw_sheet.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/sheet/ocr_ruler.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/sheet/sht_state.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace
{
constexpr int FRAME_COLOUR = 3; // purple
// Boxes come at 4 sheet pixels a millimetre, so doubling gives 8 pixels a millimetre, or 80 a
// centimetre. That equals the ruler step for factor 10, and the two must stay equal or the rulers
// no longer measure the boxes.
constexpr int SCALE = 2;        // check pixels per sheet pixel

// State shared by both windows. A slot of -1 means not open, and frameSlot also bars a second
// opening. The offsets are whole centimetres and become the first labels on the rulers.
struct WithState {
    int frameSlot = -1, imageSlot = -1;
    double ratioX = 1.0, ratioY = 1.0;
    int offsetX = 0, offsetY = 0; // centimetres scrolled off
};
WithState s_with;

// Takes the ratio from the text field of the read window. With no window or slot the text stays
// empty, and atof turns empty or non-numeric text into 0; that and negative values become 1.0, so
// the page is then drawn unscaled.
double ReadShownRatio(const char *name)
{
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    int slot = reading ? ScrSlotOfWindow(reading) : -1;
    char text[32] = "";
    if (slot >= 0)
        CtlGetText(slot, name, text, sizeof text);
    double value = atof(text);
    return value > 0 ? value : 1.0;
}

// The hints belong to the frame's slot, though the image window sets them. Until the frame has
// received SCRM_OPEN the call does nothing.
void FrameText(const char *name, const char *text, int colour)
{
    if (s_with.frameSlot < 0)
        return;
    FldSetTextOn(s_with.frameSlot, name, text);
    FldSetTextColorOn(s_with.frameSlot, name, colour);
}

// Undoes WithFrameOpen from the inside out: image view, read window, slot, then the frame itself.
// The read window is enabled before the frame is hidden, because Windows cannot activate a
// disabled window and would pass activation elsewhere.
void CloseFrame(HWND window)
{
    HWND image = ScrWindow(SCRW_WITHIMAGE);
    if (image && IsWindowVisible(image))
        SendMessageA(image, SCRM_CLOSE, 0, 0);
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    if (reading)
        EnableWindow(reading, TRUE);
    int slot = s_with.frameSlot;
    // Cleared before ScrClose, so a close message arriving during that call finds -1 and does not
    // close the slot twice.
    s_with.frameSlot = -1;
    if (slot >= 0)
        ScrClose(slot);
    ShowWindow(window, SW_HIDE);
    // The main window comes back only when no visible read window is there to return to.
    if (HWND main = ScrMainWindow(); main && !(reading && IsWindowVisible(reading)))
        ShowWindow(main, SW_SHOW);
    if (reading && IsWindowVisible(reading))
        SetFocus(reading);
}

void PaintFrame(HWND window)
{
    int slot = ScrSlotOfWindow(window);
    DrwBeginPaint(window, slot);
    RECT client;
    GetClientRect(window, &client);
    Drw3DFrame(4, 4, client.right - 4, OCR_SHEET_TOP - 37, 1);
    // The rulers cover the whole centimetres that fit the window, capped at the paper left after
    // scrolling. For 21 cm paper scrolled by 5, at most 16 intervals are drawn, labelled 5 to 20.
    int countX = (client.right - OCR_SHEET_LEFT) / WITH_PIXELS_PER_CM;
    int countY = (client.bottom - OCR_SHEET_TOP) / WITH_PIXELS_PER_CM;
    const ReadingState &r = g_reading;
    if (countX > r.paper.widthCm - s_with.offsetX)
        countX = r.paper.widthCm - s_with.offsetX;
    if (countY > r.paper.heightCm - s_with.offsetY)
        countY = r.paper.heightCm - s_with.offsetY;
    OcrDrawHorzRulerScaled(10, countX, s_with.offsetX);
    OcrDrawVertRulerScaled(10, countY, s_with.offsetY);
    if (slot >= 0)
        ScrPaint(window, slot);
    DrwEndPaint();
}

void OpenImage(int slot)
{
    s_with.imageSlot = slot;
    // A page image already held is reused; otherwise the converted file is loaded and handed over.
    // The second test below catches a missing path, a missing file and a failed load alike. The
    // window stays open in that case, showing the message and the frames alone.
    if (!OcrShownPageImage()) {
        char path[MAX_PATH];
        if (OcrConvertedImagePath(path, sizeof path) == 0 && FilExists(path) == 0)
            OcrSetShownPageImage(ImgLoad(path));
    }
    if (!OcrShownPageImage()) {
        FrameText("WIMGMSG1", "表示するイメージは作成されていません。", 2);
        return;
    }
    FrameText("WIMGMSG1", "紫色の枠内に、ノイズ(斑点)が残っていないか確認してください。", 0);
    FrameText("WIMGMSG2", "記入した文字が薄くかすれる場合は、｢明るさ｣を標準より暗い目に設定してください。", 0);
}

void PaintImage(HWND window)
{
    int slot = ScrSlotOfWindow(window);
    DrwBeginPaint(window, slot);
    const ReadingState &r = g_reading;
    if (int image = OcrShownPageImage()) {
        // Only half of the ratio's deviation from 1 is applied: a ratio of 1.10 gives a factor of
        // 1.05, so an image 1000 pixels wide is drawn 1050 wide. Adding 0.5 rounds the size to the
        // nearest pixel.
        double fw = (s_with.ratioX - 1) / 2 + 1, fh = (s_with.ratioY - 1) / 2 + 1;
        const OcrSideCorrection &c = r.side[strcmp(ShtCurrentCode(), "0002") == 0 ? 1 : 0];
        int iw = 0, ih = 0;
        ImgSize(image, &iw, &ih);
        // The shift is in sheet pixels and gets scaled, while the side's correction is subtracted
        // as it stands: shift 10 and correction 3 put the image at 17.
        DrwImage(image, r.shiftX * SCALE - c.offsetX, r.shiftY * SCALE - c.offsetY, (int)(iw * fw + 0.5),
                 (int)(ih * fh + 0.5));
    }
    // Drawn after the image, which would otherwise cover the frames.
    WithImageDrawFrames();
    DrwEndPaint();
}

void ScrollImage(HWND window, int bar, WPARAM wparam)
{
    const ReadingState &r = g_reading;
    RECT client;
    GetClientRect(window, &client);
    int slot = ScrSlotOfWindow(window);
    if (bar == SB_HORZ) {
        // Centimetres of paper that do not fit the window: 21 cm with 15 visible leaves 6. When
        // everything fits, the range passed on is still 1.
        int hidden = r.paper.widthCm - client.right / WITH_PIXELS_PER_CM;
        int position = ScrBarOnHScrollSnap(window, slot, SB_HORZ, wparam, 0, hidden > 0 ? hidden : 1, 1, 0, 0);
        // Integer division keeps the offset in whole centimetres, so ruler lines stay on
        // centimetre marks. The offset must be stored before the ruler is invalidated, since the
        // repaint reads it.
        s_with.offsetX = position / WITH_PIXELS_PER_CM;
        WithImageInvalidateHorzRuler();
    } else {
        int hidden = r.paper.heightCm - client.bottom / WITH_PIXELS_PER_CM;
        int position = ScrBarOnVScrollSnap(window, slot, SB_VERT, wparam, 0, hidden > 0 ? hidden : 1, 1, 0, 0);
        s_with.offsetY = position / WITH_PIXELS_PER_CM;
        WithImageInvalidateVertRuler();
    }
    if (HWND frame = ScrWindow(SCRW_WITHFRAME))
        SetFocus(frame);
}

// One read item's boxes, scaled.
void DrawItemFrames(const CtlEntry &e, const DrwSheetEnv &env)
{
    int u = 4; // sheet pixels a millimetre
    // At least one box, so that an item of length 0 still has a last box to measure for the outer
    // frame.
    int boxes = e.length > 0 ? e.length : 1;
    int gap = e.boxSize >= 0 ? e.boxSize * u * SCALE : 0;
    bool whole = e.type == CTL_TYPE_FULL_LENGTH || e.type == CTL_TYPE_BULK;
    bool keyItem = g_reading.keyNumbering == 2 && ShtKeyItemName()[0] && strcmp(e.name, ShtKeyItemName()) == 0;
    // One frame spans the first box to the last, widened on each side by the recognition margin.
    // With left 40, right 120 and margin 2, m is 4 and the frame runs from 76 to 244.
    if (e.boxSize < 0 || whole) {
        RECT first, last;
        if (DrwSheetBoxRect(e, u, 1, &first) && DrwSheetBoxRect(e, u, boxes, &last)) {
            int m = env.recognition * SCALE;
            DrwSetPenStyle(PS_SOLID);
            DrwFrame(first.left * SCALE - m, first.top * SCALE - m, last.right * SCALE + m, last.bottom * SCALE + m, 1,
                     FRAME_COLOUR);
        }
    }
    // Items with a negative boxSize have only the outer frame, and without a length there are no
    // single boxes to draw.
    if (e.boxSize < 0 || e.length < 1)
        return;
    (void)gap;
    // Scanner and end flag live across the loop, so each pass continues where the last one stopped
    // in the choice list. The text must be fetched for every box in order, even one that is then
    // skipped, or later choices would slip.
    CsvScanner scanner{};
    bool ended = false;
    for (int i = 1; i <= e.length; i++) {
        RECT b;
        if (!DrwSheetBoxRect(e, u, i, &b))
            break;
        if (e.edit == 'C') {
            char choice[DRW_CHOICE_SIZE];
            DrwSheetChoiceText(e, scanner, ended, i, choice);
            if (strcmp(choice, "^") == 0)
                continue; // a disabled choice has no box
        }
        RECT s = {b.left * SCALE, b.top * SCALE, b.right * SCALE, b.bottom * SCALE};
        // The order decides: checkBack 23 gets the oval whatever the item's type, then round
        // choices get an ellipse. Plain rectangles come last and are left out for whole items,
        // which already have their outer frame.
        if (e.checkBack == 23)
            DrwMarkOval(s.left, s.top, s.right, s.bottom, 12, FRAME_COLOUR);
        else if (e.edit == 'C' && e.markType == 1)
            DrwEllipse(s.left, s.top, s.right, s.bottom, FRAME_COLOUR);
        else if (!keyItem && !whole)
            DrwFrame(s.left, s.top, s.right, s.bottom, 1, FRAME_COLOUR);
    }
}
} // namespace

// Read once when the frame opens and kept after it closes; 1.0 until then.
double WithShownRatioX() { return s_with.ratioX; }
double WithShownRatioY() { return s_with.ratioY; }

// Walks the controls of the sheet's slot, not those of the check windows, and frames those whose
// fldCode begins with '0'. Without a sheet slot nothing is drawn.
void WithImageDrawFrames()
{
    int sheet = ShtSheetSlot();
    ScrSlot *s = ScrSlotAt(sheet);
    if (!s)
        return;
    DrwSheetEnv env = DrwSheetEnvOf(sheet);
    DrwSetFill(-1, 0);
    for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++) {
        const CtlEntry *e = CtlAt(i);
        if (!e || e->fldCode[0] != '0')
            continue;
        // The key item is left out under numbering mode 2. The test for an empty name keeps
        // nameless items from matching when no key item is set.
        if (g_reading.keyNumbering == 2 && ShtKeyItemName()[0] && strcmp(e->name, ShtKeyItemName()) == 0)
            continue;
        DrawItemFrames(*e, env);
    }
}

// Draws count + 1 full lines but labels and subdivides only the count intervals between them.
// Factor 10 gives 80 pixels an interval and a tick every 8, the fifth one longer. A count of 0
// leaves a single line, a negative one nothing.
void OcrDrawHorzRulerScaled(int factor, int count, int first)
{
    int step = factor * 8;
    int top = OCR_SHEET_TOP - OCR_RULER_BAND, bottom = OCR_SHEET_TOP - 1;
    for (int i = 0; i <= count; i++) {
        int x = OCR_SHEET_LEFT + i * step;
        DrwLine(x, top + 8, x, bottom, 1, 0);
        if (i < count) {
            char label[8];
            snprintf(label, sizeof label, "%2d", first + i);
            DrwTextPlain(x + 2, top + 2, label);
            for (int k = 1; k < 10; k++)
                DrwLine(x + k * step / 10, bottom - (k == 5 ? 10 : 5), x + k * step / 10, bottom, 1, 0);
        }
    }
}

// The horizontal ruler turned on its side, with the same step and tick rules; labels sit just
// below their line.
void OcrDrawVertRulerScaled(int factor, int count, int first)
{
    int step = factor * 8;
    int left = OCR_SHEET_LEFT - OCR_RULER_BAND, right = OCR_SHEET_LEFT - 1;
    for (int i = 0; i <= count; i++) {
        int y = OCR_SHEET_TOP + i * step;
        DrwLine(left + 8, y, right, y, 1, 0);
        if (i < count) {
            char label[8];
            snprintf(label, sizeof label, "%2d", first + i);
            DrwTextPlain(left + 2, y + 2, label);
            for (int k = 1; k < 10; k++)
                DrwLine(right - (k == 5 ? 10 : 5), y + k * step / 10, right, y + k * step / 10, 1, 0);
        }
    }
}

void WithImageInvalidateHorzRuler()
{
    HWND frame = ScrWindow(SCRW_WITHFRAME);
    RECT client;
    if (!frame || !GetClientRect(frame, &client))
        return;
    // Only the ruler band is repainted. InvalidateRect leaves out the bottom edge, so the strip
    // ends on the ruler's last row, and erasing removes the old labels before new ones are drawn.
    RECT strip = {0, OCR_SHEET_TOP - OCR_RULER_BAND, client.right, OCR_SHEET_TOP};
    InvalidateRect(frame, &strip, TRUE);
}

void WithImageInvalidateVertRuler()
{
    HWND frame = ScrWindow(SCRW_WITHFRAME);
    RECT client;
    if (!frame || !GetClientRect(frame, &client))
        return;
    RECT strip = {0, OCR_SHEET_TOP - 1, OCR_SHEET_LEFT, client.bottom};
    InvalidateRect(frame, &strip, TRUE);
}

// Returns 0 once both windows are open, or -1 if a window is missing, the frame is already open,
// or a step fails.
int WithFrameOpen()
{
    HWND frame = ScrWindow(SCRW_WITHFRAME), image = ScrWindow(SCRW_WITHIMAGE);
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    if (!frame || !image || s_with.frameSlot >= 0)
        return -1;
    // The reset drops the scroll offsets of the previous opening, and must precede the ratios or
    // it would wipe them.
    s_with = WithState();
    s_with.ratioX = ReadShownRatio("IMGRATE1");
    s_with.ratioY = ReadShownRatio("IMGRATE2");
    int slot = ScrFreeSlot();
    // Checked before the read window is disabled, so this exit has nothing to undo.
    if (slot < 0 || CtlTotal() + 4 >= SCR_CONTROLS) {
        MsgError("Control", "ｺﾝﾄﾛｰﾙの最大数 (%d) を越えました。", SCR_CONTROLS);
        return -1;
    }
    if (reading)
        EnableWindow(reading, FALSE);
    CtlBeginOpen();
    // Command number 100 is the one the frame's SCRM_COMMAND case turns into a close.
    CtlAddBmpButtonFixed("閉じる", "PRJESC", 2, 100, CTL_ENABLED, "QUIT_S.BMP", "もとの画面に戻ります", "");
    // The two hint lines: output fields wide enough for the longest hint.
    for (auto [name, y] : {std::pair<const char *, int>{"WIMGMSG1", 8}, {"WIMGMSG2", 36}})
        CtlAdd("", name, 14, 0, y, 90, 0, 7, CTL_TYPE_OUTPUT, 0, 1, 0, 'L', CTL_DISABLED, 0, CTL_KIND_NO_TITLE, 0, 0,
               "", "");
    ScrSetCharWidth(slot, 8);
    SetParent(image, frame);
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    ScrOpenArgs args = {frame, 0, 0, width, height, 0, '[', 2, 2, -1, ""};
    if (ScrOpen(args) != 0) {
        if (reading)
            EnableWindow(reading, TRUE);
        return -1;
    }
    RECT client;
    GetClientRect(frame, &client);
    // The sheet position is borrowed for opening the image view, then put back before the result
    // is tested, so success and failure both leave it as it was.
    ShtWindowGeometry g = ShtGeometry();
    ShtSetImageSize(client.right - OCR_SHEET_LEFT, client.bottom - OCR_SHEET_TOP);
    ShtSetSheetPosition(OCR_SHEET_LEFT, OCR_SHEET_TOP);
    const ReadingState &r = g_reading;
    int rc = ScrOpenImageView(WITH_PIXELS_PER_CM * r.paper.widthCm, WITH_PIXELS_PER_CM * r.paper.heightCm, '\\');
    ShtSetSheetPosition(g.x, g.y);
    if (rc != 0) {
        // The frame is open by now, so its own close path releases the slot and enables the read
        // window again.
        SendMessageA(frame, SCRM_CLOSE, 0, 0);
        return -1;
    }
    SetFocus(frame);
    return 0;
}

// ScrCommonProc sees each message first and its result is ignored. Closing returns 0 without
// reaching DefWindowProcA, which would destroy the window; it is only hidden and can be opened
// again.
LRESULT CALLBACK WithFrameWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    ScrCommonProc(window, message, wparam, lparam);
    switch (message) {
    case WM_PAINT:
        PaintFrame(window);
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        CloseFrame(window);
        return 0;
    case SCRM_COMMAND:
        if (wparam == 100)
            SendMessageA(window, SCRM_CLOSE, 0, 0);
        else
            CtlCommitEdit();
        return 0;
    case SCRM_OPEN:
        // The slot arrives here, and FrameText and CloseFrame depend on it.
        s_with.frameSlot = (int)wparam;
        return 0;
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case SCRM_NOTIFY:
    case SCRM_CLOSED:
    case WM_MOVE:
    case WM_SETFOCUS:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_TIMER:
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK WithImageWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    // Paints the pending region at once instead of waiting for the message queue to empty.
    case WM_MOVE:
    case WM_SIZE:
        UpdateWindow(window);
        return 0;
    case SCRM_OPEN:
        OpenImage((int)wparam);
        return 0;
    case WM_PAINT:
        PaintImage(window);
        return 0;
    case WM_HSCROLL:
        ScrollImage(window, SB_HORZ, wparam);
        return 0;
    case WM_VSCROLL:
        ScrollImage(window, SB_VERT, wparam);
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        // The slot is reset only if one was received, so a repeated close just hides the window
        // again.
        if (s_with.imageSlot >= 0)
            ScrResetSlot(s_with.imageSlot);
        s_with.imageSlot = -1;
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_SETFOCUS:
    case SCRM_COMMAND:
    case SCRM_CLOSED:
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
