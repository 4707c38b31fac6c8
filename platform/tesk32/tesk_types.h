// The character types of the recognition engine, without Windows: the engine, the OCR code and the
// dictionary trainer share them.
#pragma once
#include <cstdint>

// Character-type mask bits (the reading run builds the mask from an item's flags): which classes a
// recognition may answer. A mask that allows no class of the dictionary is refused.
constexpr unsigned long TESK_TYPE_DIGIT = 0x0001;     // ０-９
constexpr unsigned long TESK_TYPE_UPPER = 0x0002;     // Ａ-Ｚ
constexpr unsigned long TESK_TYPE_KATAKANA = 0x0018;  // ア-ン (either bit)
constexpr unsigned long TESK_TYPE_SIGN = 0x0280;      // ＋－ (either bit)
constexpr unsigned long TESK_TYPE_POSTAL = 0x0100;    // ０-９ and －
constexpr unsigned long TESK_TYPE_HIRAGANA = 0x0020;  // あ-ん
constexpr unsigned long TESK_TYPE_KANJI1 = 0x0040;    // JIS level-1 kanji
constexpr unsigned long TESK_TYPE_KANJI2 = 0x0400;    // JIS level-2 kanji
constexpr unsigned long TESK_TYPE_SYMBOL = 0x0800;    // ：；？！／〝（）［］「」
constexpr unsigned long TESK_TYPE_KANA_SIGN = 0x1000; // 。、

// One class of the pattern dictionary: its Shift-JIS code and the character-type bits that allow it.
struct TeskClass {
    unsigned char lead, trail;
    uint16_t typeBits;
};
