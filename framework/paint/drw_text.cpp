// Fonts of the five faces, the context's font cache and the text operations on the screen.
#include "common/str.h"
#include "common/sys_limits.h"
#include "framework/paint/drw.h"
#include <cstring>
#include <string>
#include <vector>

// Drawing goes to the device context held in g_drw, in whatever font and colours were last set
// there, so a caller picks the font first and draws afterwards. DrwSetFontWeight keeps one created
// font selected in that context and remembers the font it displaced. DrwTextWrapped is the
// exception among the drawing calls: it takes its context as a parameter. The splitting functions
// count line width in bytes, not pixels.
static const char *const FACE_NAMES[DRW_FACE_COUNT] = {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック",
                                                       "NALOTESK"};
constexpr int DRW_LINE_PIECE_SIZE = 512; // one piece of wrapped text
constexpr int DRW_BLANKS_MAX = 1024;     // blanks cleared before an opaque text

HFONT DrwCreateFont(int face, int height, int weight)
{
    const char *name = (face >= 0 && face < DRW_FACE_COUNT) ? FACE_NAMES[face] : "";
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS, CLIP_EMBEDDED,
                       PROOF_QUALITY, FIXED_PITCH | FF_ROMAN, name);
}

void DrwSetFontWeight(int face, int height, int weight)
{
    // A height computed below 1 (0 or -1) asks for no font: the font in place stays, and later requests of
    // the paint are honoured. A weight of 0 is the platform's normal weight.
    if (height == 0 || height == -1 || weight < 0)
        return;
    // Compares with the last request, not with the context itself, so a font selected into the
    // context by other means goes unnoticed here.
    if (face == g_drw.fontFace && height == g_drw.fontHeight && weight == g_drw.fontWeight)
        return;
    // GDI does not delete a font that is still selected into a context, so the displaced font goes
    // back in first. That also makes previousFont the same original font after each change.
    if (g_drw.createdFont) {
        SelectObject(g_drw.dc, g_drw.previousFont);
        DeleteObject(g_drw.createdFont);
        g_drw.createdFont = g_drw.previousFont = nullptr;
    }
    g_drw.createdFont = DrwCreateFont(face, height, weight);
    g_drw.previousFont = (HFONT)SelectObject(g_drw.dc, g_drw.createdFont);
    g_drw.fontFace = face;
    g_drw.fontHeight = height;
    g_drw.fontWeight = weight;
}

void DrwSetFont(int face, int height) { DrwSetFontWeight(face, height, FW_NORMAL); }

void DrwText(int x, int y, const char *text, int colour)
{
    // The mode stays set after the call; a negative colour likewise keeps the current text colour.
    SetBkMode(g_drw.dc, TRANSPARENT);
    if (colour >= 0)
        SetTextColor(g_drw.dc, DrwColorRgb(colour));
    TextOutA(g_drw.dc, x, y, text, (int)strlen(text));
}

// Sets neither mode nor colours: after DrwTextOpaque it still paints that call's background.
void DrwTextPlain(int x, int y, const char *text) { TextOutA(g_drw.dc, x, y, text, (int)strlen(text)); }

void DrwTextOpaque(int x, int y, const char *text, int blanks, int textColour, int backColour)
{
    SetBkMode(g_drw.dc, OPAQUE);
    SetBkColor(g_drw.dc, DrwColorRgb(backColour));
    SetTextColor(g_drw.dc, DrwColorRgb(textColour));
    // The blanks wipe what an earlier, longer text left: with 10 blanks and a 4-byte text in a
    // fixed-pitch font, 6 cells end up empty.
    if (blanks > 0) {
        std::string spaces(blanks < DRW_BLANKS_MAX ? blanks : DRW_BLANKS_MAX, ' ');
        TextOutA(g_drw.dc, x, y, spaces.c_str(), (int)spaces.size());
    }
    TextOutA(g_drw.dc, x, y, text, (int)strlen(text));
}

void DrwSetCharExtra(int pixels) { SetTextCharacterExtra(g_drw.dc, pixels); }

int DrwTextWidth(const char *text)
{
    SIZE size = {};
    GetTextExtentPoint32A(g_drw.dc, text, (int)strlen(text), &size);
    return size.cx;
}

void DrwTextWrapped(HDC dc, int widthBytes, int pitch, int x, int y, const char *text)
{
    SetBkMode(dc, TRANSPARENT);
    if ((int)strlen(text) <= widthBytes || widthBytes <= 0) {
        TextOutA(dc, x, y, text, (int)strlen(text));
        return;
    }
    // Leaves room for the terminator in piece: 512 or more becomes 511.
    if (widthBytes >= DRW_LINE_PIECE_SIZE)
        widthBytes = DRW_LINE_PIECE_SIZE - 1;
    char piece[DRW_LINE_PIECE_SIZE];
    int start = 0;
    for (int line = 0;; line++) {
        int last = StrNextLinePiece(start, widthBytes, piece, text);
        TextOutA(dc, x, y + line * pitch, piece, (int)strlen(piece));
        if (last)
            break;
        // Takes no argument, so it reports on the latest StrNextLinePiece call and must be read
        // before another one.
        start = StrLinePieceEnd();
    }
}

void DrwTextWrapOrLine(int single, int widthBytes, int pitch, int x, int y, const char *text)
{
    if (single == 1)
        DrwTextPlain(x, y, text);
    else
        DrwTextWrapped(g_drw.dc, widthBytes, pitch, x, y, text);
}

void DrwTextTwoLines(int ignored, int widthBytes, int gap, int x, int y, const char *text)
{
    if ((int)strlen(text) <= widthBytes || widthBytes <= 0) {
        DrwTextPlain(x, y, text);
        return;
    }
    std::string first(text, widthBytes);
    StrCutWhole(&first[0]);
    // Takes up the length left after the cut in place, because the second line starts at
    // first.size().
    first.resize(strlen(first.c_str()));
    DrwTextPlain(x, y - gap / 2, first.c_str());
    DrwTextPlain(x, y + gap / 2, text + first.size());
}

// Lines split at single-byte '|'; a line of limit - 4 bytes or more is narrowed by a pixel a character.
void DrwTextStacked(int x, int centreY, const char *text, int limit)
{
    if (!text[0])
        return;
    std::string all = text;
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t i = 0; i < all.size(); i++) {
        // The second byte of a Shift-JIS character can equal '|', so both bytes are skipped
        // together.
        if (StrIsLead((unsigned char)all[i]) && i + 1 < all.size()) {
            i++;
            continue;
        }
        if (all[i] == '|') {
            parts.push_back(all.substr(from, i - from));
            from = i + 1;
        }
    }
    parts.push_back(all.substr(from));
    int y = centreY;
    int pitch = 0;
    if (parts.size() > 1) {
        SIZE box = {};
        GetTextExtentPoint32A(g_drw.dc, "□", 2, &box);
        pitch = box.cy + 2;
        // With three lines and a box height of 16, the tops lie at centreY - 16, + 2 and + 20.
        y = centreY - box.cy * ((int)parts.size() - 1) / 2;
    }
    for (const std::string &line : parts) {
        if ((int)line.size() + 4 >= limit)
            DrwSetCharExtra(-1);
        DrwText(x, y, line.c_str(), -1);
        y += pitch;
    }
}
