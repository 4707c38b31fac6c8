// The output font of the output device: one font of its own selected at a time. Owns the font fields of
// g_out; the FontFace fonts are the framework's (DrwCreateFont).
#include "output/out_font.h"
#include "framework/paint/drw.h"
#include "output/out_dev.h"

static const char *const ROTATED_FACES[] = {"ＭＳ 明朝", "ＭＳ ゴシック"};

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
    OutReplaceFont(DrwCreateFont(face, height, weight));
    g_out.fontFace = face;
    g_out.fontHeight = height;
}

HFONT OutCreateFontByName(const char *name, int height, int weight)
{
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS,
                       PROOF_QUALITY, FIXED_PITCH | FF_ROMAN, name ? name : "");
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
    return CreateFontA(height, 0, escapement, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                       CLIP_TT_ALWAYS, PROOF_QUALITY, FIXED_PITCH | FF_ROMAN, name);
}

void OutSetRotatedFont(int face, int height)
{
    if (!g_out.dc)
        return;
    OutReplaceFont(OutCreateRotatedFont(face, height));
    g_out.fontFace = 0;
    g_out.fontHeight = 0;
}
