// The page layout of the table and graph outputs (TESK_PRN, and the CSV file of TESK_MEM for kind 30) and
// the print-item flags per job kind (TESK_FLG), loaded into and saved from g_prn and g_prnFlags. The tables
// live where the sheet tables put them; a missing table is made from its layout section.
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/sht_view.h"
#include "output/prn.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

static int s_folderOption; // 1: kind 30 keeps its image folder in TESK_MEM

void PrnSetFolderOption(int option) { s_folderOption = option; }
int PrnFolderOption() { return s_folderOption; }

constexpr uint64_t PRN_KIND(int kind) { return (uint64_t)1 << kind; }
constexpr uint64_t PRN_ALL = ~(uint64_t)0;
constexpr uint64_t PRN_GRAPHS = PRN_KIND(25) | PRN_KIND(26) | PRN_KIND(27) | PRN_KIND(28) | PRN_KIND(29) | PRN_KIND(30);

// A TESK_PRN column, the int field of g_prn it keeps (the paper when none) and the kinds that use it.
struct PrnLayoutColumn {
    const char *column;
    int PrnSettings::*field;
    uint64_t kinds;
};
static const PrnLayoutColumn PRN_LAYOUT[] = {
    {"頁番号", &PrnSettings::noput, PRN_ALL & ~PRN_KIND(30)},
    {"文字サイズ", &PrnSettings::inji, PRN_ALL & ~PRN_KIND(30)},
    {"上部余白", &PrnSettings::tmgn, PRN_ALL},
    {"左側余白", &PrnSettings::lmgn, PRN_ALL},
    {"用紙サイズ", nullptr, PRN_ALL},
    {"行送り", &PrnSettings::lpch, PRN_KIND(25) | PRN_KIND(26) | PRN_KIND(27)},
    {"縦グラフ間", &PrnSettings::gspc, PRN_GRAPHS},
    {"グラフ幅", &PrnSettings::lhig, PRN_KIND(26) | PRN_KIND(27) | PRN_KIND(30)},
    {"欄数／頁", &PrnSettings::line, PRN_KIND(30)},
    {"横グラフ間", &PrnSettings::rspc, PRN_KIND(28) | PRN_KIND(29) | PRN_KIND(30)},
    {"グラフ列数", &PrnSettings::rcnt, PRN_KIND(28) | PRN_KIND(29) | PRN_KIND(30)},
    {"１％の幅", &PrnSettings::notch, PRN_KIND(26) | PRN_KIND(27)},
    {"グラフ直径", &PrnSettings::notch, PRN_KIND(28) | PRN_KIND(29)},
    {"最大値％", &PrnSettings::saidai, PRN_KIND(29)},
};

// The columns of a default TESK_PRN row beside the key, 頁番号 0 and the paper.
struct PrnLayoutDefault {
    int kind;
    const char *column;
    int value;
};
static const PrnLayoutDefault PRN_LAYOUT_DEFAULTS[] = {
    {25, "上部余白", 16},   {25, "左側余白", 20},   {25, "文字サイズ", 8},  {25, "行送り", 2},
    {25, "縦グラフ間", 34}, {26, "上部余白", 10},   {26, "左側余白", 14},   {26, "文字サイズ", 8},
    {26, "１％の幅", 7},    {26, "グラフ幅", 20},   {26, "行送り", 32},     {26, "縦グラフ間", 30},
    {27, "上部余白", 14},   {27, "左側余白", 14},   {27, "文字サイズ", 8},  {27, "１％の幅", 9},
    {27, "グラフ幅", 50},   {27, "行送り", 14},     {27, "縦グラフ間", 30}, {28, "上部余白", 22},
    {28, "左側余白", 26},   {28, "文字サイズ", 7},  {28, "グラフ列数", 2},  {28, "グラフ直径", 46},
    {28, "横グラフ間", 60}, {28, "縦グラフ間", 30}, {29, "上部余白", 20},   {29, "左側余白", 30},
    {29, "文字サイズ", 7},  {29, "グラフ列数", 2},  {29, "グラフ直径", 50}, {29, "横グラフ間", 50},
    {29, "縦グラフ間", 24}, {29, "最大値％", 50},   {30, "上部余白", 14},   {30, "左側余白", 14},
    {30, "グラフ幅", 60},   {30, "縦グラフ間", 20}, {30, "横グラフ間", 20}, {30, "欄数／頁", 6},
    {30, "グラフ列数", 2},
};

// A default TESK_FLG row: the print-item flags and the count flags (null: not set) and 百分率計算 (-1 not set).
struct PrnFlagDefault {
    int kind;
    const char *items, *counts;
    int percent;
};
static const PrnFlagDefault PRN_FLAG_DEFAULTS[] = {
    {25, "110000", "11", 2},   {26, "000000", "11", -1}, {27, "000000", "11", -1},
    {28, "000000", "010", -1}, {29, "000000", "01", -1},
};

static bool PrnUses(const PrnLayoutColumn &c, int kind) { return kind >= 0 && kind < 64 && (c.kinds & PRN_KIND(kind)); }

// Whether the opened table has the column. A table made before the column existed keeps the setting as it
// was; the database layer tells the first missing column of a call, once.
static bool PrnHasColumn(int table, const char *column, bool *told)
{
    if (db_fldidxq(table, column) >= 0)
        return true;
    if (!*told)
        (void)db_fldidx(table, column);
    *told = true;
    return false;
}
static bool PrnGraphKind(int kind) { return kind >= 25 && kind <= 30; }

// Inserts the default layout row of the kind; 0, or -1 after the layer's message.
static int PrnInsertLayout(int table, const char *key, int kind, bool *told)
{
    db_clear(table);
    db_setstr(table, "PRNCODE", key);
    if (kind != 30 && PrnHasColumn(table, "頁番号", told))
        db_setint(table, "頁番号", 0);
    if (PrnGraphKind(kind) && PrnHasColumn(table, "用紙サイズ", told))
        db_setstr(table, "用紙サイズ", "Ａ４縦");
    for (const PrnLayoutDefault &d : PRN_LAYOUT_DEFAULTS)
        if (d.kind == kind && PrnHasColumn(table, d.column, told))
            db_setint(table, d.column, d.value);
    return db_write(table);
}

// The kind-30 image folder in TESK_MEM: loaded into g_prn, or saved from it into an existing row.
static int PrnMemStep(const char *key, bool save)
{
    if (PrnJobKind() != 30 || s_folderOption != 1)
        return 0;
    int table = ShtOpenTable("TESK_MEM", "");
    if (table < 0)
        return -1;
    int result = 0;
    if (db_search(table, key, "MEMCODE") == 0) {
        if (save) {
            db_setstr(table, "CSVFILE", g_prn.imgpath);
            result = db_rewrite(table);
        } else {
            StrCopy(g_prn.imgpath, sizeof g_prn.imgpath, db_getstr(table, "CSVFILE"));
        }
    }
    db_close(table);
    return result;
}

int PrnLoadLayout(const char *key)
{
    int kind = PrnJobKind();
    int table = ShtOpenTable("TESK_PRN", "");
    if (table < 0)
        return 0;
    bool told = false;
    if (db_search(table, key, "PRNCODE") != 0)
        (void)PrnInsertLayout(table, key, kind, &told);
    if (db_search(table, key, "PRNCODE") == 0) {
        for (const PrnLayoutColumn &c : PRN_LAYOUT) {
            if (!PrnUses(c, kind) || !PrnHasColumn(table, c.column, &told))
                continue;
            if (c.field)
                g_prn.*c.field = db_getint(table, c.column);
            else
                StrCopy(g_prn.yosi, sizeof g_prn.yosi, db_getstr(table, c.column));
        }
    }
    db_close(table);
    (void)PrnMemStep(key, false);
    return 0;
}

int PrnSaveLayout(const char *key)
{
    int kind = PrnJobKind();
    int table = ShtOpenTable("TESK_PRN", "");
    if (table < 0)
        return -1;
    int result = -1;
    bool told = false;
    if (db_search(table, key, "PRNCODE") == 0) {
        for (const PrnLayoutColumn &c : PRN_LAYOUT) {
            if (!PrnUses(c, kind) || !PrnHasColumn(table, c.column, &told))
                continue;
            if (c.field)
                db_setint(table, c.column, g_prn.*c.field);
            else
                db_setstr(table, c.column, g_prn.yosi);
        }
        result = db_rewrite(table);
    }
    db_close(table);
    if (result == 0)
        result = PrnMemStep(key, true);
    return result;
}

static void PrnFlagKey(char *key, size_t size, int kind) { snprintf(key, size, "%02d", kind); }

static int PrnInsertFlags(int table, const char *key, int kind, bool *told)
{
    db_clear(table);
    db_setstr(table, "FLGCODE", key);
    for (const PrnFlagDefault &d : PRN_FLAG_DEFAULTS) {
        if (d.kind != kind)
            continue;
        if (PrnHasColumn(table, "印字項目", told))
            db_setstr(table, "印字項目", d.items);
        if (PrnHasColumn(table, "件数％印字", told))
            db_setstr(table, "件数％印字", d.counts);
        if (d.percent >= 0 && PrnHasColumn(table, "百分率計算", told))
            db_setint(table, "百分率計算", d.percent);
    }
    return db_write(table);
}

// Which flags a kind keeps: the print items (25 to 29), the counts (25, 27 to 29), the percentage (25).
static bool PrnKeepsItems(int kind) { return kind >= 25 && kind <= 29; }
static bool PrnKeepsCounts(int kind) { return kind == 25 || (kind >= 27 && kind <= 29); }

int PrnLoadFlags()
{
    int kind = PrnJobKind();
    char key[8];
    PrnFlagKey(key, sizeof key, kind);
    int table = ShtOpenTable("TESK_FLG", "");
    if (table < 0)
        return 0;
    bool told = false;
    if (db_search(table, key, "FLGCODE") != 0)
        (void)PrnInsertFlags(table, key, kind, &told);
    // The percentage setting is one for all kinds: that of the count table's row.
    bool percent = PrnHasColumn(table, "百分率計算", &told);
    if (kind != 25 && percent && db_search(table, "25", "FLGCODE") == 0)
        g_prnFlags.percent = db_getint(table, "百分率計算");
    if (db_search(table, key, "FLGCODE") == 0) {
        if (PrnKeepsItems(kind) && PrnHasColumn(table, "印字項目", &told))
            StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, db_getstr(table, "印字項目"));
        if (PrnKeepsCounts(kind) && PrnHasColumn(table, "件数％印字", &told))
            StrCopy(g_prnFlags.counts, sizeof g_prnFlags.counts, db_getstr(table, "件数％印字"));
        if (kind == 25 && percent)
            g_prnFlags.percent = db_getint(table, "百分率計算");
    }
    db_close(table);
    return 0;
}

int PrnSaveFlags()
{
    int kind = PrnJobKind();
    char key[8];
    PrnFlagKey(key, sizeof key, kind);
    int table = ShtOpenTable("TESK_FLG", "");
    if (table < 0)
        return -1;
    int result = -1;
    bool told = false;
    if (db_search(table, key, "FLGCODE") == 0) {
        if (PrnKeepsItems(kind) && PrnHasColumn(table, "印字項目", &told))
            db_setstr(table, "印字項目", g_prnFlags.items);
        if (PrnKeepsCounts(kind) && PrnHasColumn(table, "件数％印字", &told))
            db_setstr(table, "件数％印字", g_prnFlags.counts);
        if (kind == 25 && PrnHasColumn(table, "百分率計算", &told))
            db_setint(table, "百分率計算", g_prnFlags.percent);
        result = db_rewrite(table);
    }
    db_close(table);
    return result;
}
