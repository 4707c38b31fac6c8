// The output font of the output device: one font of its own selected at a time. Owns the font fields of
// g_out; the FontFace fonts are the framework's (DrwCreateFont).
#include "output/out_font.h"
#include "framework/paint/drw.h"
#include "output/out_dev.h"
#include "common/str.h"
#include <cstring>
#include <string>
#include <vector>

static const char *const ROTATED_FACES[] = {"ＭＳ 明朝", "ＭＳ ゴシック"};

// The printer's driver spends far longer on each character of a font asked for by a substitute face
// name than on the same font asked for by the face the system maps it to. On a printer the output fonts
// are therefore made by that real face, found once per face name and printer DC.
constexpr int OUT_REAL_FACE_COUNT = 8;
struct OutRealFace {
    char name[LF_FACESIZE]; // the face asked for
    char real[LF_FACESIZE]; // the face the DC selects for it
};
static HDC s_realFaceDc;
static OutRealFace s_realFaces[OUT_REAL_FACE_COUNT];
static int s_realFaceCount;
// The font of each FontFace number as DrwCreateFont makes it (only height and weight vary), so that a
// printer font takes one creation.
static LOGFONTA s_faceFonts[DRW_FACE_COUNT];
static bool s_faceKnown[DRW_FACE_COUNT];

// A real printer DC (not a metafile standing in for one, not the preview's window).
static bool OutOnPrinter()
{
    return g_out.mode == OUT_PRINTER && g_out.dc && GetObjectType(g_out.dc) == OBJ_DC &&
           GetDeviceCaps(g_out.dc, TECHNOLOGY) == DT_RASPRINTER;
}

// The face and the full name of the font file that the output DC selects for the font ("" when they
// cannot be told). The face is the file's own: the family name would repeat a substitute's name.
static void OutSelectedFace(const LOGFONTA &font, std::string *face, std::string *full)
{
    face->clear();
    full->clear();
    HFONT probe = CreateFontIndirectA(&font);
    if (!probe)
        return;
    HGDIOBJ old = SelectObject(g_out.dc, probe);
    UINT size = GetOutlineTextMetricsA(g_out.dc, 0, nullptr);
    std::vector<char> metrics(size);
    if (size >= sizeof(OUTLINETEXTMETRICA) &&
        GetOutlineTextMetricsA(g_out.dc, size, (OUTLINETEXTMETRICA *)metrics.data())) {
        const OUTLINETEXTMETRICA *m = (const OUTLINETEXTMETRICA *)metrics.data();
        auto text = [&](PSTR offset) {
            size_t at = (size_t)offset;
            return at < size ? std::string(metrics.data() + at, strnlen(metrics.data() + at, size - at))
                             : std::string();
        };
        *face = text(m->otmpFaceName);
        *full = text(m->otmpFullName);
    }
    SelectObject(g_out.dc, old);
    DeleteObject(probe);
}

// The real face of the font's face name: the face of the font file the DC selects, kept only when asking
// for it by name selects the same file (else the name as it is).
static void OutRealFaceOf(const LOGFONTA &font, char *real)
{
    StrCopy(real, LF_FACESIZE, font.lfFaceName);
    if (!font.lfFaceName[0]) // the mapper's own choice has no name to replace
        return;
    if (s_realFaceDc != g_out.dc) {
        s_realFaceDc = g_out.dc;
        s_realFaceCount = 0;
    }
    for (int i = 0; i < s_realFaceCount; i++)
        if (strcmp(s_realFaces[i].name, font.lfFaceName) == 0) {
            StrCopy(real, LF_FACESIZE, s_realFaces[i].real);
            return;
        }
    std::string face, full;
    OutSelectedFace(font, &face, &full);
    if (!face.empty() && face.size() < LF_FACESIZE && face != font.lfFaceName) {
        LOGFONTA byReal = font;
        StrCopy(byReal.lfFaceName, sizeof byReal.lfFaceName, face.c_str());
        std::string againFace, againFull;
        OutSelectedFace(byReal, &againFace, &againFull);
        if (againFace == face && againFull == full)
            StrCopy(real, LF_FACESIZE, face.c_str());
    }
    if (s_realFaceCount < OUT_REAL_FACE_COUNT) {
        OutRealFace &entry = s_realFaces[s_realFaceCount++];
        StrCopy(entry.name, sizeof entry.name, font.lfFaceName);
        StrCopy(entry.real, sizeof entry.real, real);
    }
}

// A font of the output: on a printer by the real face of its name.
static HFONT OutCreateFontFor(LOGFONTA font)
{
    if (OutOnPrinter()) {
        char real[LF_FACESIZE];
        OutRealFaceOf(font, real);
        StrCopy(font.lfFaceName, sizeof font.lfFaceName, real);
    }
    return CreateFontIndirectA(&font);
}

// The font of a FontFace number.
static HFONT OutCreateFaceFont(int face, int height, int weight)
{
    if (!OutOnPrinter() || face < 0 || face >= DRW_FACE_COUNT)
        return DrwCreateFont(face, height, weight);
    if (!s_faceKnown[face]) {
        HFONT made = DrwCreateFont(face, height, weight);
        if (!made)
            return nullptr;
        s_faceKnown[face] = GetObjectA(made, sizeof s_faceFonts[face], &s_faceFonts[face]) == sizeof(LOGFONTA);
        if (!s_faceKnown[face])
            return made;
        DeleteObject(made);
    }
    LOGFONTA font = s_faceFonts[face];
    font.lfHeight = height;
    font.lfWeight = weight;
    return OutCreateFontFor(font);
}

// The attributes of the fonts made here by name.
static LOGFONTA OutNamedFont(const char *name, int height, int escapement, int weight)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfEscapement = escapement;
    font.lfWeight = weight;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfClipPrecision = CLIP_TT_ALWAYS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = FIXED_PITCH | FF_ROMAN;
    StrCopy(font.lfFaceName, sizeof font.lfFaceName, name ? name : "");
    return font;
}

void OutReleaseFont()
{
    if (!g_out.font)
        return;
    if (g_out.dc)
        SelectObject(g_out.dc, g_out.displacedFont);
    DeleteObject(g_out.font);
    g_out.font = g_out.displacedFont = nullptr;
}

// Replaces the output font by the new one (nothing is selected when it is none).
static void OutReplaceFont(HFONT font)
{
    if (!g_out.dc) {
        if (font)
            DeleteObject(font);
        return;
    }
    OutReleaseFont();
    if (!font)
        return;
    g_out.displacedFont = (HFONT)SelectObject(g_out.dc, font);
    g_out.font = font;
}

int OutSetFont(int face, int height)
{
    OutSetFontWeight(face, height, FW_NORMAL);
    return face;
}

void OutSetFontWeight(int face, int height, int weight)
{
    if (face == g_out.fontFace && height == g_out.fontHeight)
        return;
    if (!g_out.dc)
        return;
    OutReplaceFont(OutCreateFaceFont(face, height, weight));
    g_out.fontFace = face;
    g_out.fontHeight = height;
}

HFONT OutCreateFontByName(const char *name, int height, int weight)
{
    return OutCreateFontFor(OutNamedFont(name, height, 0, weight));
}

int OutSetFontByName(const char *name, int height) { return OutSetFontByNameWeight(name, height, FW_NORMAL); }

int OutSetFontByNameWeight(const char *name, int height, int weight)
{
    g_out.fontFace = g_out.fontHeight = -1;
    if (!g_out.dc)
        return -1;
    HFONT font = OutCreateFontByName(name, height, weight);
    OutReplaceFont(font);
    return font ? 0 : -1;
}

HFONT OutCreateRotatedFont(int face, int height)
{
    int escapement = g_out.mode == OUT_PREVIEW ? 2700 : 900;
    const char *name = face == 0 || face == 1 ? ROTATED_FACES[face] : "";
    return OutCreateFontFor(OutNamedFont(name, height, escapement, FW_NORMAL));
}

void OutSetRotatedFont(int face, int height)
{
    if (!g_out.dc)
        return;
    OutReplaceFont(OutCreateRotatedFont(face, height));
    g_out.fontFace = 0;
    g_out.fontHeight = 0;
}
