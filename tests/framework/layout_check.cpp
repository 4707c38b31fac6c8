// The layout check of an open screen (layout_check.h): the rectangles the painter paints into, from the
// control table, and the text extents of captions and labels in the fonts the painter selects.
#include "tests/framework/layout_check.h"
#include "common/csv.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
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
};

std::string Name(int index, bool caption)
{
    const CtlEntry *e = CtlAt(index);
    std::string name = e && e->name[0] ? e->name : "#" + std::to_string(index);
    return caption ? name + " (caption)" : name;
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
    // The area lies in the client area (width x height).
    void Inside(const Area &a, int width, int height)
    {
        if (a.left < 0)
            Fail(a.index, a.caption, "left of the client area by %d px", -a.left);
        if (a.top < 0)
            Fail(a.index, a.caption, "above the client area by %d px", -a.top);
        if (a.right > width)
            Fail(a.index, a.caption, "right of the client area by %d px (client width %d)", a.right - width, width);
        if (a.bottom > height)
            Fail(a.index, a.caption, "below the client area by %d px (client height %d)", a.bottom - height, height);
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

// Items of a radio or check group beside their boxes, and their rows.
void CheckGroup(Check &check, int index)
{
    const CtlEntry &e = *CtlAt(index);
    int fs = DrwControlOwnFont(index, nullptr);
    int s = e.charSize, n = e.decimals;
    int left = e.x + 1, right = e.x + e.width - 2;
    int textX = left + (n >= 1 ? 5 : 4) * s;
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

std::vector<std::string> LayoutCheckSlot(int slot, const char *screen)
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
        }
        CheckCaption(check, index, areas);
        if (CtlIsGroup(e->type))
            CheckGroup(check, index);
        else
            CheckLabel(check, index);
    }
    DrwEndDC();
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
            // The candidate button opens over the right edge of the field that has the focus, as a drop button does.
            if (a.index == b.index || a.index == s->cbbox || b.index == s->cbbox ||
                SharePlace(*CtlAt(a.index), *CtlAt(b.index)) || InBlanks(check, a, b) || InBlanks(check, b, a))
                continue;
            int w = std::min(a.right, b.right) - std::max(a.left, b.left);
            int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (w > 0 && h > 0)
                check.failures.push_back(std::string(screen) + " " + Name(a.index, a.caption) + ": overlaps " +
                                         Name(b.index, b.caption) + " by " + std::to_string(w) + " x " +
                                         std::to_string(h) + " px");
        }
    }
    return check.failures;
}
