// The classes of the general network of "pattern.dic": digits, the digit signs, capital letters,
// katakana, hiragana, the symbols and the kana signs, each with its Shift-JIS code, its Unicode code (for
// drawing it from a font) and the character-type bits that allow it. The trainer and the character
// benchmark share the table. Small kana are left out: scaled to the character box they are their large
// forms, and the engine tells them by their size. So are the kana no longer written (ヰヱゐゑ).
#pragma once
#include "platform/tesk32/tesk_types.h"
#include <vector>

struct CharClass {
    unsigned short sjis;
    unsigned short unicode;
    unsigned short typeBits;
};

inline std::vector<CharClass> CharClasses()
{
    std::vector<CharClass> out;
    const unsigned short digit = (unsigned short)(TESK_TYPE_DIGIT | TESK_TYPE_POSTAL);
    for (int d = 0; d < 10; d++)
        out.push_back({(unsigned short)(0x824F + d), (unsigned short)(0xFF10 + d), digit});
    out.push_back({0x817B, 0xFF0B, (unsigned short)TESK_TYPE_SIGN});                      // ＋
    out.push_back({0x817C, 0xFF0D, (unsigned short)(TESK_TYPE_SIGN | TESK_TYPE_POSTAL)}); // －
    for (int c = 0; c < 26; c++)
        out.push_back({(unsigned short)(0x8260 + c), (unsigned short)(0xFF21 + c), (unsigned short)TESK_TYPE_UPPER});
    // Katakana ァ..ヶ: Shift-JIS 0x8340.. in Unicode order, skipping the unused trail byte 0x7F.
    const unsigned short skipped[] = {0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3,
                                      0x30E5, 0x30E7, 0x30EE, 0x30F0, 0x30F1, 0x30F5, 0x30F6};
    for (unsigned short u = 0x30A1; u <= 0x30F6; u++) {
        bool skip = false;
        for (unsigned short s : skipped)
            skip |= s == u;
        int trail = 0x40 + (u - 0x30A1);
        if (trail >= 0x7F)
            trail++;
        if (!skip)
            out.push_back({(unsigned short)(0x8300 + trail), u, (unsigned short)TESK_TYPE_KATAKANA});
    }
    out.push_back({0x815B, 0x30FC, (unsigned short)TESK_TYPE_KATAKANA}); // ー
    // Hiragana ぁ..ん: Shift-JIS 0x829F.. in Unicode order, without the small ones and ゐゑ.
    const unsigned short leftOut[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063,
                                      0x3083, 0x3085, 0x3087, 0x308E, 0x3090, 0x3091};
    for (unsigned short u = 0x3041; u <= 0x3093; u++) {
        bool skip = false;
        for (unsigned short s : leftOut)
            skip |= s == u;
        if (!skip)
            out.push_back({(unsigned short)(0x829F + (u - 0x3041)), u, (unsigned short)TESK_TYPE_HIRAGANA});
    }
    const CharClass marks[] = {{0x8146, 0xFF1A, 0}, {0x8147, 0xFF1B, 0}, {0x8148, 0xFF1F, 0},  // ：；？
                               {0x8149, 0xFF01, 0}, {0x815E, 0xFF0F, 0}, {0x8780, 0x301D, 0},  // ！／〝
                               {0x8169, 0xFF08, 0}, {0x816A, 0xFF09, 0}, {0x816D, 0xFF3B, 0},  // （）［
                               {0x816E, 0xFF3D, 0}, {0x8175, 0x300C, 0}, {0x8176, 0x300D, 0}}; // ］「」
    for (CharClass c : marks) {
        c.typeBits = (unsigned short)TESK_TYPE_SYMBOL;
        out.push_back(c);
    }
    out.push_back({0x8142, 0x3002, (unsigned short)TESK_TYPE_KANA_SIGN}); // 。
    out.push_back({0x8141, 0x3001, (unsigned short)TESK_TYPE_KANA_SIGN}); // 、
    return out;
}

// The JIS level-1 and level-2 kanji (Shift-JIS 0x889F-0x9872 and 0x989F-0xEAA4, every trail byte between
// but 0x7F), with their type bits and a Unicode code of 0: the caller converts the Shift-JIS code.
inline std::vector<CharClass> KanjiClasses()
{
    std::vector<CharClass> out;
    for (unsigned lead = 0x88; lead <= 0xEA; lead = lead == 0x9F ? 0xE0 : lead + 1)
        for (unsigned trail = 0x40; trail <= 0xFC; trail++) {
            unsigned short code = (unsigned short)(lead << 8 | trail);
            if (trail == 0x7F)
                continue;
            if (code >= 0x889F && code <= 0x9872)
                out.push_back({code, 0, (unsigned short)TESK_TYPE_KANJI1});
            else if (code >= 0x989F && code <= 0xEAA4)
                out.push_back({code, 0, (unsigned short)TESK_TYPE_KANJI2});
        }
    return out;
}
