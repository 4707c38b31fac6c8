// The layout check of an open screen (layout_check.h): the rectangles the painter paints into, from the
// control table, and the text extents of captions and labels in the fonts the painter selects.
#include "tests/framework/layout_check.h"
#include "common/csv.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
#include "framework/input/ctl_focus.h"
#include "framework/paint/drw.h"
#include "framework/paint/drw_ctl.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstring>

namespace
{
std::map<std::pair<COLORREF, COLORREF>, double> s_pairs;

double Luminance(COLORREF c)
{
    auto channel = [](int v) {
        double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

// A painted area, right and bottom excluded; whose control, and whether it is the control's caption.
struct Area {
    int left, top, right, bottom;
    int index;
    bool caption;
    bool frame = false;     // a group's frame: a control wholly inside it stands there on purpose
    bool candidate = false; // the candidate button its field shows while it has the focus
};

std::string Name(int index, bool caption, bool candidate = false)
{
    const CtlEntry *e = CtlAt(index);
    std::string name = e && e->name[0] ? e->name : "#" + std::to_string(index);
    return caption ? name + " (caption)" : candidate ? name + " (candidate button)" : name;
}
std::string Name(const struct Area &a) { return Name(a.index, a.caption, a.candidate); }

// A text without its trailing blanks, half or full width: what shows of it.
std::string Inked(const char *text)
{
    std::string t = text;
    for (;;) {
        if (!t.empty() && t.back() == ' ')
            t.pop_back();
        else if (t.size() >= 2 && (unsigned char)t[t.size() - 2] == 0x81 && (unsigned char)t.back() == 0x40)
            t.resize(t.size() - 2);
        else
            return t;
    }
}

int TextWidth(const std::string &text)
{
    SIZE extent = {};
    GetTextExtentPoint32A(g_drw.dc, text.c_str(), (int)text.size(), &extent);
    return extent.cx;
}

// The widest line of a text whose lines a single-byte '|' separates.
int WidestLine(const char *text)
{
    int widest = 0;
    std::string line;
    for (int i = 0; text[i]; i++) {
        if (StrIsLead((unsigned char)text[i]) && text[i + 1]) {
            line += text[i];
            line += text[++i];
        } else if (text[i] == '|') {
            widest = std::max(widest, TextWidth(line));
            line.clear();
        } else {
            line += text[i];
        }
    }
    return std::max(widest, TextWidth(line));
}

struct Check {
    const char *screen;
    std::vector<std::string> failures;
    // The runs of blanks in labels' text as painted, by the label's index: left and right pixel.
    std::map<int, std::vector<std::pair<int, int>>> blanks;
    void Fail(int index, bool caption, const char *format, int a, int b = 0)
    {
        char what[160];
        snprintf(what, sizeof what, format, a, b);
        failures.push_back(std::string(screen) + " " + Name(index, caption) + ": " + what);
    }
    void Fail(const Area &a, const char *format, int x, int y = 0)
    {
        char what[160];
        snprintf(what, sizeof what, format, x, y);
        failures.push_back(std::string(screen) + " " + Name(a) + ": " + what);
    }
    // The area lies in the client area (width x height).
    void Inside(const Area &a, int width, int height)
    {
        if (a.left < 0)
            Fail(a, "left of the client area by %d px", -a.left);
        if (a.top < 0)
            Fail(a, "above the client area by %d px", -a.top);
        if (a.right > width)
            Fail(a, "right of the client area by %d px (client width %d)", a.right - width, width);
        if (a.bottom > height)
            Fail(a, "below the client area by %d px (client height %d)", a.bottom - height, height);
    }
    // Text on its face at a contrast of at least 4.5 : 1.
    void Contrast(int index, bool caption, COLORREF text, COLORREF back)
    {
        double ratio = LayoutContrast(text, back);
        s_pairs[{text, back}] = ratio;
        if (ratio < 4.5) {
            char what[120];
            snprintf(what, sizeof what, "text %d,%d,%d on %d,%d,%d at a contrast of %.2f : 1", GetRValue(text),
                     GetGValue(text), GetBValue(text), GetRValue(back), GetGValue(back), GetBValue(back), ratio);
            failures.push_back(std::string(screen) + " " + Name(index, caption) + ": " + what);
        }
    }
    // The text (needed pixels) fits the room.
    void Fits(int index, bool caption, const char *what, int needed, int room)
    {
        if (needed > room) {
            char format[120];
            snprintf(format, sizeof format, "%s %%d px wider than its room of %%d px", what);
            Fail(index, caption, format, needed - room, room);
        }
    }
};

// The caption beside, above or below the control: its area and its text within it.
void CheckCaption(Check &check, int index, std::vector<Area> &areas)
{
    const CtlEntry &e = *CtlAt(index);
    int l, t, r, b, form;
    if (CtlIsGroup(e.type) || CtlTitleRect(index, &l, &t, &r, &b, &form) <= 0)
        return;
    const char *title = e.caption;
    if (form == 3)
        CtlCaptionMark(index, &title);
    if (e.keyButton || e.kind == CTL_KIND_MESSAGE) {
        const ScrSlot *s = ScrSlotAt(ScrPaintSlot());
        l += s->drawX, r += s->drawX, t += s->drawY, b += s->drawY;
    }
    areas.push_back({l, t, r + 1, b + 1, index, true});
    COLORREF text, back;
    if (DrwCaptionColours(index, &text, &back) == 0)
        check.Contrast(index, true, text, back);
    int fs = DrwCaptionFont(index);
    check.Fits(index, true, "caption", WidestLine(title), r - l);
    if (fs > b - t + 1)
        check.Fail(index, true, "caption %d px taller than its room of %d px", fs - (b - t + 1), b - t + 1);
    DrwSetCharExtra(0);
}

// Items of a radio or check group beside their boxes, and their rows; the caption centred at the top of its
// frame, where no other control may cover it.
void CheckGroup(Check &check, int index, std::vector<Area> &areas)
{
    const CtlEntry &e = *CtlAt(index);
    int fs = DrwControlOwnFont(index, nullptr);
    int s = e.charSize, n = e.decimals;
    int left = e.x + 1, right = e.x + e.width - 2;
    int textX = left + (n >= 1 ? 5 : 4) * s;
    if (n >= 1 && e.caption[0]) {
        SIZE whole = {};
        GetTextExtentPoint32A(g_drw.dc, e.caption, (int)strlen(e.caption), &whole);
        int x = left + (right - left - whole.cx) / 2, y = e.y + 1 + 3 * (whole.cy / 4);
        int inked = TextWidth(Inked(e.caption));
        check.Fits(index, true, "caption", whole.cx, right - left);
        areas.push_back({x, y, x + inked, y + whole.cy, index, true});
    }
    if (n < 1) {
        const char *text = e.kind == CTL_KIND_FM ? e.help : e.kind == CTL_KIND_FT ? e.caption : e.list;
        if (text[0]) // a box alone (a list's check cell) needs no room beside it
            check.Fits(index, false, "item", WidestLine(text), right - textX);
        return;
    }
    int pitch = e.caption[0] ? e.height / (n + 2) : e.height / (n + 1);
    if (n >= 2 && pitch < fs)
        check.Fail(index, false, "items %d px closer than their text height of %d px", fs - pitch, fs);
    CsvScanner scanner;
    CsvResetOn(scanner);
    for (int i = 1; i <= n; i++) {
        char item[CTL_LIST_SIZE] = "";
        if (CsvNextFieldOn(scanner, item, sizeof item, e.list) < 0 && !item[0])
            break;
        check.Fits(index, false, "item", WidestLine(item), right - textX);
    }
}

// The runs of two or more blanks in a left-aligned label's text, painted from a character right of its left
// edge: a field may stand in one, inside the label's sentence.
void FindBlanks(Check &check, int index, const char *text)
{
    const CtlEntry &e = *CtlAt(index);
    int left = e.x - 1 + e.charSize;
    std::string before;
    for (int i = 0; text[i];) {
        if (text[i] == ' ' && text[i + 1] == ' ') {
            int start = left + TextWidth(before);
            while (text[i] == ' ')
                before += text[i++];
            check.blanks[index].push_back({start, left + TextWidth(before)});
        } else if (StrIsLead((unsigned char)text[i]) && text[i + 1]) {
            before += text[i++];
            before += text[i++];
        } else {
            before += text[i++];
        }
    }
}

// A heading over several rows ('v'), as the painter stands it: lines of as many bytes as the heading holds in
// the lines' font (or columns of full-width characters), each within the heading's width, all within its height.
void CheckSeveralRows(Check &check, int index, const char *text)
{
    const CtlEntry &e = *CtlAt(index);
    RECT r;
    CtlRect(index, r);
    int width = r.right - r.left, height = r.bottom - r.top;
    if (e.decimals == 1) {
        char full[CTL_VALUE_SIZE];
        StrToFullKana(full, sizeof full, text);
        int c = 2 * e.charSize, rows = c > 0 ? (height - c) / c : 0, n = (int)strlen(full) / 2;
        if (rows < 1) {
            check.Fail(index, false, "label %d px taller than its room of %d px", 2 * c - height, height);
            return;
        }
        check.Fits(index, false, "label", (n + rows - 1) / rows * c, width);
        return;
    }
    int c = e.charSize, perLine = c > 0 ? (width - c) / c : 0;
    if (perLine < 1) {
        check.Fits(index, false, "label", 2 * c, width);
        return;
    }
    DrwSetFont(1, 2 * c - 1);
    char piece[CTL_VALUE_SIZE];
    int lines = 0, widest = 0;
    for (int start = 0, last = 0; !last; lines++) {
        last = StrNextLinePiece(start, perLine, piece, text);
        widest = std::max(widest, DrwTextWidth(piece));
        start = StrLinePieceEnd();
    }
    check.Fits(index, false, "label", widest, width);
    if (lines * 2 * c > height)
        check.Fail(index, false, "label %d px taller than its room of %d px", lines * 2 * c - height, height);
}

// A label painted inside the control: button and heading texts, captions standing inside.
void CheckLabel(Check &check, int index)
{
    const CtlEntry &e = *CtlAt(index);
    bool label = CtlIsButton(e.type) || e.kind == CTL_KIND_FT || e.kind == CTL_KIND_FM || e.kind == CTL_KIND_STANDARD ||
                 e.kind == CTL_KIND_HEADING;
    if (!label || e.edit == 'I' || e.edit == 'G' || e.frameKind == CTL_FRAME_PLAN)
        return;
    char text[CTL_VALUE_SIZE];
    CtlDisplayText(index, text, sizeof text);
    if (!text[0])
        return;
    int room = 0, fs = DrwControlOwnFont(index, &room);
    if (fs < 1)
        return;
    if (e.edit == 'F' || e.decimals == 2)
        return; // wrapped over its rows
    if (e.edit == 'v')
        CheckSeveralRows(check, index, text);
    else
        check.Fits(index, false, "label", WidestLine(text), room);
    if (e.kind == CTL_KIND_FM && e.edit == 'L')
        FindBlanks(check, index, text);
    COLORREF ink, back;
    if (DrwLabelColours(index, &ink, &back) == 0)
        check.Contrast(index, false, ink, back);
    int height = e.edit == 'V' ? e.width : e.height;
    if (fs > height - 2)
        check.Fail(index, false, "label %d px taller than its room of %d px", fs - (height - 2), height - 2);
}

} // namespace

std::vector<std::string> LayoutCheckFieldTexts(int slot, const char *screen, const char *field,
                                               const std::vector<std::string> &texts)
{
    std::vector<std::string> failures;
    const CtlEntry *e = CtlAt(CtlIndexInSlot(slot, field));
    if (!e) {
        failures.push_back(std::string(screen) + " " + field + ": no such field");
        return failures;
    }
    int room = e->displayWidth > 0 ? e->displayWidth : e->length;
    for (const std::string &text : texts) {
        if ((int)text.size() <= room)
            continue;
        int cut = room; // a double-byte character is not split
        for (int i = 0; i < room; i++)
            if (StrIsLead((unsigned char)text[i]) && ++i >= room)
                cut = i - 1;
        char what[96];
        snprintf(what, sizeof what, ": text cut after %d of its %d bytes", cut, (int)text.size());
        failures.push_back(std::string(screen) + " " + field + what + " (" + text.substr(0, cut) + ")");
    }
    return failures;
}

double LayoutContrast(COLORREF a, COLORREF b)
{
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string LayoutColourFigures()
{
    std::string out;
    for (const auto &p : s_pairs) {
        char line[96];
        snprintf(line, sizeof line, "text %3d,%3d,%3d on %3d,%3d,%3d: %5.2f : 1\n", GetRValue(p.first.first),
                 GetGValue(p.first.first), GetBValue(p.first.first), GetRValue(p.first.second),
                 GetGValue(p.first.second), GetBValue(p.first.second), p.second);
        out += line;
    }
    return out;
}

namespace
{
bool SharePlace(const CtlEntry &a, const CtlEntry &b) { return a.column == b.column && a.row == b.row; }

// A control (not a caption) standing wholly inside a group's frame: placed there on purpose; it is checked
// against the group's caption and items, not its frame.
bool Within(const Area &frame, const Area &area)
{
    return frame.frame && !area.caption && !area.candidate && area.left >= frame.left && area.right <= frame.right &&
           area.top >= frame.top && area.bottom <= frame.bottom;
}

// The candidate button a field with candidates shows beside its right edge while it has the focus
// (CtlShowCandButton): it must cover no other control or caption.
void CheckCandidateButton(const ScrSlot &s, int index, std::vector<Area> &areas)
{
    const CtlEntry &e = *CtlAt(index);
    // A locked field shows its value and takes nothing: it is not offered candidates here.
    if (s.cbbox < 0 || !e.list[0] || e.inputLocked || CtlIsGroup(e.type) || CtlIsButton(e.type) ||
        e.type == CTL_TYPE_CYCLE || e.keyButton || e.state == CTL_DISABLED || e.type == CTL_TYPE_OUTPUT ||
        e.kind == CTL_KIND_CELL || e.kind == CTL_KIND_HEADING || e.frameKind == CTL_FRAME_NONE)
        return;
    int h = e.height - 2, w = 2 * e.charSize;
    if (h > 36)
        h = 36, w = 24;
    Area button{e.x + e.width, e.y + 1, e.x + e.width + w, e.y + 1 + h, index, false};
    button.candidate = true;
    areas.push_back(button);
}

// An output field's value as it stands: cut at the field's length, it loses its end on the screen.
void CheckValue(Check &check, int index)
{
    const CtlEntry &e = *CtlAt(index);
    if (e.type != CTL_TYPE_OUTPUT || e.edit == 'I' || e.kind == CTL_KIND_FM || e.kind == CTL_KIND_FT ||
        e.kind == CTL_KIND_STANDARD || !e.value[0])
        return;
    char shown[CTL_VALUE_SIZE];
    CtlDisplayText(index, shown, sizeof shown);
    int whole = (int)strlen(e.value), cut = (int)strlen(shown);
    if (cut < whole)
        check.Fail(index, false, "value cut after %d of its %d bytes", cut, whole);
}

// A picture the control names: loaded, and painted where the control stands (not one colour all over), as the
// window shows it.
void CheckPicture(Check &check, int index)
{
    const CtlEntry &e = *CtlAt(index);
    const char *named = e.join[0] ? e.join : e.caption;
    size_t n = strlen(named);
    if (e.edit != 'I' || CtlIsButton(e.type) || e.keyButton || n < 4 || named[n - 4] != '.')
        return;
    if (!e.imageHandle) {
        check.failures.push_back(std::string(check.screen) + " " + Name(index, false) + ": picture " + named +
                                 " not loaded");
        return;
    }
    const ScrSlot *s = ScrSlotAt(ScrPaintSlot());
    int x0 = e.x - s->drawX + 2, y0 = e.y - s->drawY + 2, w = e.width - 4, h = e.height - 4;
    COLORREF first = GetPixel(g_drw.dc, x0, y0);
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            if (GetPixel(g_drw.dc, x0 + x, y0 + y) != first)
                return;
    check.failures.push_back(std::string(check.screen) + " " + Name(index, false) + ": picture " + named +
                             " shows nothing");
}

// A help line that starts with a blank under a line that ends its sentence ("。") carries on no sentence: a
// stray line, whose own start is missing. (Under a blank line or an example, a blank indents.)
void CheckContinuedLines(Check &check, const ScrSlot &s)
{
    auto text = [](const CtlEntry &e) { return e.kind == CTL_KIND_FM ? e.help : e.caption; };
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++) {
        const CtlEntry &e = *CtlAt(i);
        const char *t = text(e);
        if (e.kind != CTL_KIND_FM || e.state == CTL_HIDDEN || (unsigned char)t[0] != 0x81 ||
            (unsigned char)t[1] != 0x40)
            continue;
        const CtlEntry *above = nullptr;
        for (int j = s.firstControl; j < s.firstControl + s.controlCount; j++) {
            const CtlEntry &a = *CtlAt(j);
            if (j != i && a.kind == CTL_KIND_FM && a.state != CTL_HIDDEN && a.column == e.column && a.row == e.row - 1)
                above = &a;
        }
        std::string before = above ? Inked(text(*above)) : "";
        bool ended = (before.size() >= 2 && before.substr(before.size() - 2) == "\x81\x42") ||
                     (!before.empty() && before.back() == '\xa1');
        if (ended)
            check.failures.push_back(std::string(check.screen) + " " + Name(i, false) +
                                     ": a continued line under a finished sentence");
    }
}

// The help line of each field with a help text, where the field's focus shows it: it covers no button, or with
// anyControl no control nor caption, and stays within the window's client area.
void CheckHelpLine(Check &check, int slot, const std::vector<Area> &areas, bool anyControl)
{
    const ScrSlot &s = *ScrSlotAt(slot);
    int current = ScrCurrentSlot();
    ScrSetCurrentSlot(slot);
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++) {
        const CtlEntry &e = *CtlAt(i);
        RECT r;
        if (CtlIsButton(e.type) || CtlIsGroup(e.type) || e.state != CTL_ENABLED || e.kind == CTL_KIND_CELL ||
            !CtlFieldHelpRect(i, e.help, 0, &r))
            continue;
        if (anyControl && r.bottom > s.clientHeight)
            check.failures.push_back(std::string(check.screen) + " " + Name(i, false) +
                                     ": its help line runs below the window by " +
                                     std::to_string(r.bottom - s.clientHeight) + " px");
        OffsetRect(&r, s.drawX, s.drawY);
        for (const Area &a : areas) {
            const CtlEntry &b = *CtlAt(a.index);
            if (a.index == i || a.candidate || (!anyControl && (a.caption || !(CtlIsButton(b.type) || b.keyButton))))
                continue;
            int w = std::min((int)r.right, a.right) - std::max((int)r.left, a.left);
            int h = std::min((int)r.bottom, a.bottom) - std::max((int)r.top, a.top);
            if (w > 0 && h > 0)
                check.failures.push_back(std::string(check.screen) + " " + Name(i, false) + ": its help line covers " +
                                         Name(a) + " by " + std::to_string(w) + " x " + std::to_string(h) + " px");
        }
    }
    ScrSetCurrentSlot(current);
}

// The area lies within a run of blanks of the label.
bool InBlanks(const Check &check, const Area &label, const Area &area)
{
    auto runs = check.blanks.find(label.index);
    if (label.caption || area.caption || runs == check.blanks.end())
        return false;
    for (const auto &run : runs->second)
        if (area.left >= run.first && area.right <= run.second)
            return true;
    return false;
}
} // namespace

std::vector<std::string> LayoutCheckSlot(int slot, const char *screen, int panelRight, bool anyControl)
{
    Check check{screen, {}, {}};
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !s->window) {
        check.failures.push_back(std::string(screen) + ": no window");
        return check.failures;
    }
    char title[256] = "";
    GetWindowTextA(s->window, title, sizeof title);
    // Titled by the window it lies in: a child window, or an OCR sheet, which shows inside the reading window.
    bool child = (GetWindowLongA(s->window, GWL_STYLE) & WS_CHILD) != 0 || s->kind == SCR_KIND_SHEET;
    if (!title[0] && !child)
        check.failures.push_back(std::string(screen) + ": window without a title");
    RECT window, client;
    GetWindowRect(s->window, &window);
    GetClientRect(s->window, &client);
    // The client area that a window of this frame has at most on a 1024 x 768 desktop.
    int frameWidth = (window.right - window.left) - client.right,
        frameHeight = (window.bottom - window.top) - client.bottom;
    int width = std::min((int)client.right, LAYOUT_DESKTOP_WIDTH - frameWidth);
    int height = std::min((int)client.bottom, LAYOUT_DESKTOP_HEIGHT - frameHeight);
    // A screen its definition makes larger than the desktop scrolls there: its room is the extent its scroll
    // bars reach, as the painter paints it (a window placed full size is as large as the desktop it opens on).
    if (s->windowWidth > LAYOUT_DESKTOP_WIDTH && s->windowWidth != ScrScreenWidth())
        width = s->contentWidth > ScrScreenWidth() ? s->contentWidth + client.right - ScrScreenWidth() : client.right;
    if (s->windowHeight > LAYOUT_DESKTOP_HEIGHT && s->windowHeight != ScrScreenHeight())
        height =
            s->contentHeight > ScrScreenHeight() ? s->contentHeight + client.bottom - ScrScreenHeight() : client.bottom;
    if (panelRight > 0)
        width = std::min(width, panelRight);
    UpdateWindow(s->window); // painted, for the pictures' pixels
    if (!DrwBeginDC(s->window, slot, 0, 0)) {
        check.failures.push_back(std::string(screen) + ": no device context");
        return check.failures;
    }
    std::vector<Area> areas;
    for (int n = 0; n < s->controlCount; n++) {
        int index = s->firstControl + n;
        const CtlEntry *e = CtlAt(index);
        if (!e || e->state == CTL_HIDDEN || e->frameKind == CTL_FRAME_SHEET || e->type == CTL_TYPE_TEXT_BLOCK)
            continue;
        int w = e->edit == 'V' ? e->height : e->width, h = e->edit == 'V' ? e->width : e->height;
        if (w > 0 && h > 0) {
            int x = e->x, y = e->y;
            if (e->keyButton || e->kind == CTL_KIND_MESSAGE)
                x += s->drawX, y += s->drawY;
            areas.push_back({x, y, x + w, y + h, index, false});
            areas.back().frame = CtlIsGroup(e->type);
        }
        CheckCaption(check, index, areas);
        if (CtlIsGroup(e->type))
            CheckGroup(check, index, areas);
        else
            CheckLabel(check, index);
        CheckCandidateButton(*s, index, areas);
        CheckValue(check, index);
        CheckPicture(check, index);
    }
    DrwEndDC();
    CheckContinuedLines(check, *s);
    CheckHelpLine(check, slot, areas, anyControl);
    for (const Area &a : areas) {
        // A list's columns scroll sideways: its cells and headings may lie right of the window.
        int kind = CtlAt(a.index)->kind;
        bool scrolls = kind == CTL_KIND_CELL || kind == CTL_KIND_HEADING;
        check.Inside(a, scrolls ? std::max(width, a.right) : width, height);
        // The key bar's band stays at the top and covers what scrolls under it.
        const CtlEntry *e = CtlAt(a.index);
        if (!e->keyButton && e->kind != CTL_KIND_MESSAGE && a.top < s->topBand && a.bottom > 0)
            check.Fail(a.index, a.caption, "under the key bar by %d px (the bar %d px high)", s->topBand - a.top,
                       s->topBand);
    }
    for (size_t i = 0; i < areas.size(); i++) {
        for (size_t j = i + 1; j < areas.size(); j++) {
            const Area &a = areas[i], &b = areas[j];
            // The slot's candidate button is checked where each field with candidates shows it; two of those are
            // never shown at once.
            if (a.index == b.index || a.index == s->cbbox || b.index == s->cbbox || (a.candidate && b.candidate) ||
                SharePlace(*CtlAt(a.index), *CtlAt(b.index)) || InBlanks(check, a, b) || InBlanks(check, b, a) ||
                Within(a, b) || Within(b, a))
                continue;
            int w = std::min(a.right, b.right) - std::max(a.left, b.left);
            int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (w > 0 && h > 0)
                check.failures.push_back(std::string(screen) + " " + Name(a) + ": overlaps " + Name(b) + " by " +
                                         std::to_string(w) + " x " + std::to_string(h) + " px");
        }
    }
    return check.failures;
}
