// The control table: owns the 2100 CtlEntry records, the count in use and the open count, and the text
// blocks of type 'o' controls. Reads the slots' runs (ScrSlot) to release and compact them.
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "common/fil.h"
#include "common/mem.h"
#include "common/msg.h"
#include "common/str.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr_slot.h"
#include <cstdio>
#include <cstring>

// Each type letter with its class; letters not listed are CTL_CLASS_OTHER.
static const struct {
    char type;
    CtlClass cls;
} CTL_TYPE_CLASSES[] = {
    {CTL_TYPE_HALF, CTL_CLASS_TEXT},      {CTL_TYPE_FULL, CTL_CLASS_TEXT},
    {CTL_TYPE_KANA, CTL_CLASS_TEXT},      {CTL_TYPE_HYPHENATED, CTL_CLASS_TEXT},
    {CTL_TYPE_BULK, CTL_CLASS_TEXT},      {CTL_TYPE_FULL_LENGTH, CTL_CLASS_TEXT},
    {CTL_TYPE_AGE, CTL_CLASS_TEXT},       {CTL_TYPE_BIRTH_YEAR, CTL_CLASS_TEXT},
    {CTL_TYPE_DATE, CTL_CLASS_TEXT},      {CTL_TYPE_LETTER, CTL_CLASS_TEXT},
    {CTL_TYPE_DIGITS, CTL_CLASS_NUMBER},  {CTL_TYPE_INTEGER, CTL_CLASS_NUMBER},
    {CTL_TYPE_SCORE, CTL_CLASS_NUMBER},   {CTL_TYPE_PLACING, CTL_CLASS_NUMBER},
    {CTL_TYPE_AVERAGE, CTL_CLASS_NUMBER}, {CTL_TYPE_DASH, CTL_CLASS_NUMBER},
    {CTL_TYPE_ZB, CTL_CLASS_NUMBER},      {CTL_TYPE_FLAG, CTL_CLASS_NUMBER},
    {CTL_TYPE_BUTTON, CTL_CLASS_BUTTON},  {CTL_TYPE_POPUP, CTL_CLASS_BUTTON},
    {CTL_TYPE_RADIO, CTL_CLASS_GROUP},    {CTL_TYPE_CHECK, CTL_CLASS_GROUP},
    {CTL_TYPE_CYCLE, CTL_CLASS_CYCLE},    {CTL_TYPE_TEXT_BLOCK, CTL_CLASS_BLOCK},
};

CtlClass CtlTypeClass(char type)
{
    for (const auto &t : CTL_TYPE_CLASSES)
        if (t.type == type)
            return t.cls;
    // Types 'P', 'L' and 'a' have no row above and end here, as does the zero type of an emptied
    // entry.
    return CTL_CLASS_OTHER;
}

// The block stays locked from CtlInit to CtlTerm, so s_table keeps its address all that time. What
// an entry's address holds can still change, because CtlReleaseRun moves entries down.
static HGLOBAL s_handle;
static CtlEntry *s_table;
static int s_total;
// CtlAdd raises this together with s_total, and the drop functions take the last s_openCount
// entries of the table as the current open.
static int s_openCount;
// Only grows: neither CtlInit nor CtlTerm resets it, so a single reading says nothing and two have
// to be compared.
static int s_refusals;

int CtlInit()
{
    // A repeated start-up first gives back the old table and its text blocks; on the first call
    // this returns at once.
    CtlTerm();
    // CtlAdd and CtlTerm look at textBlock even in entries that were never filled, so the table
    // depends on this memory arriving zeroed.
    s_handle = MemAlloc((SIZE_T)SCR_CONTROLS * sizeof(CtlEntry));
    if (!s_handle)
        return -1;
    s_table = (CtlEntry *)GlobalLock(s_handle);
    s_total = s_openCount = 0;
    return 0;
}

static void CtlFreeBlock(CtlEntry &e)
{
    if (e.textBlock) {
        GlobalUnlock(e.textBlock);
        GlobalFree(e.textBlock);
    }
    // Clearing both members makes a second call on the same entry do nothing.
    e.textBlock = nullptr;
    e.textBlockText = nullptr;
}

// One reset for an entry: its text block freed, every field emptied.
static void CtlResetEntry(CtlEntry &e)
{
    // Must come before the memset, which would wipe the only handle to the block and leak it.
    CtlFreeBlock(e);
    memset(&e, 0, sizeof e);
}

void CtlTerm()
{
    if (!s_handle)
        return;
    // Walks the full capacity, not just s_total, and must run while the table is still locked.
    for (int i = 0; i < SCR_CONTROLS; i++)
        CtlFreeBlock(s_table[i]);
    GlobalUnlock(s_handle);
    GlobalFree(s_handle);
    s_handle = nullptr;
    s_table = nullptr;
    s_total = s_openCount = 0;
}

// The limit is the count in use, not the capacity. A -1 from a failed lookup may be passed
// straight in and gives nullptr. An index kept across a release may be in range and yet name
// another control.
CtlEntry *CtlAt(int index) { return (s_table && index >= 0 && index < s_total) ? &s_table[index] : nullptr; }
int CtlTotal() { return s_total; }
int CtlOpenCount() { return s_openCount; }
int CtlRefusals() { return s_refusals; }
void CtlBeginOpen() { s_openCount = 0; }

void CtlDropOpen()
{
    if (!s_table)
        return;
    // With 120 entries in use and 20 of them from this open, entries 100 to 119 are emptied and
    // 100 remain.
    for (int i = s_total - s_openCount; i < s_total; i++)
        CtlResetEntry(s_table[i]);
    s_total -= s_openCount;
    s_openCount = 0;
}

void CtlDropOpenTo(int keep)
{
    if (!s_table || keep < 0 || keep >= s_openCount)
        return;
    // With 120 in use, 20 from this open and keep 5, entries 105 to 119 go, leaving 105 in use and
    // 5 in the open.
    for (int i = s_total - (s_openCount - keep); i < s_total; i++)
        CtlResetEntry(s_table[i]);
    s_total -= s_openCount - keep;
    s_openCount = keep;
}

void CtlReleaseRun(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !s_table || s->controlCount <= 0)
        return;
    int first = s->firstControl, count = s->controlCount;
    // A run reaching past the entries in use is shortened: first 50, count 20 and a total of 60
    // leave 10 to release.
    if (first < 0 || first + count > s_total)
        count = first < 0 ? 0 : s_total - first;
    for (int i = first; i < first + count; i++)
        CtlResetEntry(s_table[i]);
    // The runs after this one move down, so the runs stay contiguous from entry 0.
    int after = s_total - (first + count);
    if (after > 0) {
        // With first 10, count 5 and a total of 30, the 15 entries from 15 on move to 10, and 25
        // to 29 are then zeroed.
        memmove(&s_table[first], &s_table[first + count], (size_t)after * sizeof(CtlEntry));
        // The vacated tail still holds copies of moved entries, text block handles included.
        // Without this memset the next CtlAdd there would free a block that a moved control still
        // uses. A plain memset is right here, since CtlResetEntry would free those blocks itself.
        memset(&s_table[s_total - count], 0, (size_t)count * sizeof(CtlEntry));
    }
    s_total -= count;
    for (int other = 0; other < SCR_SLOTS; other++) {
        ScrSlot *o = ScrSlotAt(other);
        // Only runs that start behind the released one have moved; empty slots own no entries to
        // follow.
        if (other == slot || o->controlCount <= 0 || o->firstControl <= first)
            continue;
        o->firstControl -= count;
        o->lastControl -= count;
        // These slot members hold table indexes too, so they shift with the run; a negative one
        // means no control and stays. Any further table index kept in ScrSlot has to be added to
        // this list.
        for (int *index : {&o->cbbox, &o->ruler, &o->ltype[0], &o->ltype[1], &o->ltype[2], &o->ltype[3], &o->ltype[4],
                           &o->lastLtype})
            if (*index >= 0)
                *index -= count;
    }
    // A count of 0 is what makes a second release of this slot return at the top.
    s->firstControl = s->controlCount = 0;
    s->lastControl = -1;
}

int CtlAdd(const char *caption, const char *name, int column, int row, int yOffset, int length, int digits,
           int charSize, char type, signed char decimals, unsigned char inputLocked, int fieldCode, char edit,
           unsigned char state, int textColour, int kind, double minValue, double maxValue, const char *help,
           const char *list)
{
    caption = caption ? caption : "";
    help = help ? help : "";
    list = list ? list : "";
    // A radio group given length -1 is sized from its title plus 2 bytes: an FT caption "ABCD"
    // gives 6. This has to precede the next test, which would turn the -1 into 10.
    if (type == CTL_TYPE_RADIO && length == -1) {
        if (kind == CTL_KIND_FT)
            length = (int)strlen(caption) + 2;
        else if (kind == CTL_KIND_FM)
            length = (int)strlen(help) + 2;
    }
    // One negative value replaces both: length 5 with digits -1 becomes 10 and 10.
    if (length < 0 || digits < 0)
        length = digits = 10;
    if (!s_table || s_total >= SCR_CONTROLS) {
        MsgError("Control", "入力項目(コントロール)の最大数 (%d) を越えました。", SCR_CONTROLS);
        s_refusals++;
        // This empties the open's earlier entries as well, so indexes already returned during this
        // open no longer hold. The refusal count lets a caller that passed over the -1 find out.
        CtlDropOpen();
        return -1;
    }
    int index = s_total;
    CtlEntry &e = s_table[index];
    CtlResetEntry(e);
    StrCopy(e.caption, sizeof e.caption, caption);
    StrCopy(e.name, sizeof e.name, name ? name : "");
    e.column = column;
    e.row = row;
    e.yOffset = yOffset;
    e.digits = digits;
    e.length = length;
    e.charSize = charSize;
    e.type = type;
    e.decimals = decimals;
    e.inputLocked = inputLocked;
    e.fieldCode = fieldCode;
    e.edit = edit;
    e.state = state;
    e.kind = kind;
    e.textColour = textColour;
    e.minValue = minValue;
    e.maxValue = maxValue;
    e.printFlag = 255;
    // For buttons and groups some arguments carry other meanings: fieldCode is also the return
    // code, inputLocked also the back colour, digits the height, and length fills both length and
    // digits. Length 8 with digits 24 gives height 24 and digits 8.
    if (CtlIsButton(type) || CtlIsGroup(type)) {
        e.returnCode = fieldCode;
        e.backColour = inputLocked;
        e.height = digits;
        e.digits = length;
    } else {
        e.backColour = 255;
    }
    e.frameKind = CTL_FRAME_UNKNOWN;
    // Counted before the text is stored, because the setters below go through CtlAt, which refuses
    // an index equal to s_total.
    s_total++;
    s_openCount++;
    // A text block takes its content from list and does not store help. If its buffer can't be
    // had, the control still exists and CtlListText gives "" for it.
    if (type == CTL_TYPE_TEXT_BLOCK) {
        (void)CtlSetTextBlock(index, list);
    } else {
        StrCopy(e.help, sizeof e.help, help);
        CtlSetList(index, list);
    }
    // Comes last because a check group's width is its item count, which CtlSetList has just put in
    // decimals.
    CtlCalcDispWidth(index);
    return index;
}

// Commas at single-byte positions.
static int CtlCountCommas(const char *text)
{
    int commas = 0;
    for (int i = 0; text[i]; i++) {
        // Skips both bytes of a two-byte character. The test of the next byte keeps a cut-off lead
        // byte at the end from stepping over the terminator; the other scans here do the same.
        if (StrIsLead((unsigned char)text[i]) && text[i + 1])
            i++;
        else if (text[i] == ',')
            commas++;
    }
    return commas;
}

// The text must not be null, as its first byte is read at once; callers turn null into "" first.
int CtlSetList(int index, const char *text)
{
    CtlEntry *e = CtlAt(index);
    if (!e)
        return 0;
    // A group keeps its item count in decimals: "A,B,C" has two commas and gives 3. Empty text
    // leaves the former count.
    if (CtlIsGroup(e->type) && text[0]) {
        e->decimals = CtlCountCommas(text) + 1;
        if (e->type == CTL_TYPE_CHECK)
            e->digits = e->displayWidth = e->decimals;
    }
    // Text starting with '*' fills the link members and leaves the stored list as it was.
    if (text[0] == '*')
        CtlSplitLink(index, text);
    else
        StrCopy(e->list, sizeof e->list, text);
    return 0;
}

int CtlSetTextBlock(int index, const char *text)
{
    CtlEntry *e = CtlAt(index);
    if (!e)
        return -1;
    // Size in bytes: 40 columns by 5 rows give 200, and the allocation adds one for the
    // terminator.
    int size = e->length * e->digits;
    if (size < 0)
        size = 0;
    // The old block is gone before the copy, so text must not point into this entry's own
    // textBlockText.
    CtlFreeBlock(*e);
    e->textBlock = MemAlloc((SIZE_T)size + 1);
    if (!e->textBlock)
        return -1;
    e->textBlockText = (char *)GlobalLock(e->textBlock);
    StrCopy(e->textBlockText, (size_t)size + 1, text ? text : "");
    if (size > CTL_TEXTBLOCK_MAX) {
        MsgInfo("", "欄数×行数が %d を超えました。(%s)", CTL_TEXTBLOCK_MAX, e->name);
        return -1;
    }
    return 0;
}

// The pointer leads into live storage: setting the text again or releasing a run can change or
// free what it points to, so copy it to keep it.
const char *CtlListText(int index)
{
    CtlEntry *e = CtlAt(index);
    if (!e)
        return "";
    if (e->type == CTL_TYPE_TEXT_BLOCK)
        return e->textBlockText ? e->textBlockText : "";
    return e->list;
}

void CtlSplitLink(int index, const char *text)
{
    CtlEntry *e = CtlAt(index);
    if (!e || text[0] != '*')
        return;
    char rest[CTL_LINK_SCAN + 1], ext[CTL_LINK_SCAN + 1];
    StrCopy(rest, sizeof rest, text + 1);
    FilExtUpper(ext, rest);
    // Tested before the split at the dot, which would otherwise make "*TOOL.EXE" a database TOOL
    // with a screen EXE. Here the target is "TOOL.EXE" and linkDb is "EXE".
    if (strcmp(ext, "EXE") == 0) {
        StrCopy(e->linkTarget, sizeof e->linkTarget, rest);
        StrCopy(e->linkDb, sizeof e->linkDb, "EXE");
        return;
    }
    // "*database.screen" read up to the text's 21st byte.
    char head[22];
    StrCopy(head, sizeof head, text);
    // Text without a dot therefore leaves both members empty, whereas CtlParseLink keeps such text
    // as the target.
    e->linkDb[0] = e->linkTarget[0] = '\0';
    for (int i = 1; head[i]; i++) {
        if (StrIsLead((unsigned char)head[i]) && head[i + 1]) {
            i++;
            continue;
        }
        if (head[i] == '.') {
            // For "*SALES.LIST" the dot is at i = 6, so 5 bytes after the star give "SALES" and
            // the rest gives "LIST".
            snprintf(e->linkDb, sizeof e->linkDb, "%.*s", i - 1, head + 1);
            StrCopy(e->linkTarget, sizeof e->linkTarget, head + i + 1);
            return;
        }
    }
}

// Link from a file or screen reference.
static void CtlParseLink(int index, const char *text)
{
    // Used without a null test: the caller has already checked the index.
    CtlEntry *e = CtlAt(index);
    char ext[CTL_LINK_SIZE];
    FilExtUpper(ext, text);
    for (const char *kind : {"EXE", "TXT", "DOC", "HLP"}) {
        if (strcmp(ext, kind) == 0) {
            StrCopy(e->linkTarget, sizeof e->linkTarget, text);
            StrCopy(e->linkDb, sizeof e->linkDb, kind);
            return;
        }
    }
    for (const char *media : {"MP3", "MID", "AVI", "MPG", "WAV"}) {
        if (strcmp(ext, media) == 0) {
            StrCopy(e->linkTarget, sizeof e->linkTarget, text);
            StrCopy(e->linkDb, sizeof e->linkDb, "MP3"); // every media kind shares this link kind
            return;
        }
    }
    // Only the first 31 bytes are searched and split: "SALES.LIST" gives linkDb "SALES" and target
    // "LIST". A first dot further on goes unseen, and the text is then stored as one name.
    char head[32];
    StrCopy(head, sizeof head, text);
    for (int i = 0; head[i]; i++) {
        if (StrIsLead((unsigned char)head[i]) && head[i + 1]) {
            i++;
            continue;
        }
        if (head[i] == '.') {
            snprintf(e->linkDb, sizeof e->linkDb, "%.*s", i, head);
            StrCopy(e->linkTarget, sizeof e->linkTarget, head + i + 1);
            return;
        }
    }
    StrCopy(e->linkTarget, sizeof e->linkTarget, text);
    e->linkDb[0] = '\0';
}

int CtlSetLink(int index, const char *text)
{
    if (CtlAt(index))
        CtlParseLink(index, text ? text : "");
    return 0;
}

int CtlCalcDispWidth(int index)
{
    CtlEntry *e = CtlAt(index);
    if (!e)
        return 0;
    // These kinds get a fixed width whatever their type or edit letter, and return before a check
    // group's digits are touched.
    if (e->kind == CTL_KIND_FT || e->kind == CTL_KIND_FM || e->kind == CTL_KIND_STANDARD) {
        e->displayWidth = 200;
        return 0;
    }
    int w;
    if (e->type == CTL_TYPE_RADIO) {
        w = 10;
    } else if (e->type == CTL_TYPE_CHECK) {
        w = e->decimals;
        // Keeps digits equal to the item count, overriding the length that CtlAdd stored there.
        e->digits = w;
    } else if (e->kind == CTL_KIND_HEADING) {
        w = 256;
    } else {
        w = e->length > e->digits ? e->length : e->digits;
    }
    // The first match wins, so a button with edit 'I' gets 128 and not three times its length. A
    // plain button of length 8 gets 24.
    if (e->edit == 'S')
        w *= 2;
    else if (e->edit == 'I')
        w = 128;
    else if (CtlIsButton(e->type))
        w *= 3;
    else if (e->edit == 'v')
        w = 256;
    e->displayWidth = w;
    return 0;
}

int CtlIndexInSlot(int slot, const char *name)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !name)
        return -1;
    // With duplicate names the lowest index wins, and an empty name matches the first unnamed
    // control.
    for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++)
        if (CtlAt(i) && strcmp(s_table[i].name, name) == 0)
            return i;
    return -1;
}

int CtlRelIndex(int slot, const char *name)
{
    int index = CtlIndexInSlot(slot, name);
    // Counted from the slot's first control, this number stays valid when CtlReleaseRun moves the
    // run, which a table index does not. A found index proves that the slot exists.
    return index < 0 ? -1 : index - ScrSlotAt(slot)->firstControl;
}

int CtlAbsIndex(int slot, int n)
{
    ScrSlot *s = ScrSlotAt(slot);
    // n is not compared with controlCount, so it must lie within the run; a larger one leads into
    // a neighbouring slot's controls.
    return s ? s->firstControl + n : -1;
}

const char *CtlNameAt(int slot, int n)
{
    CtlEntry *e = CtlAt(CtlAbsIndex(slot, n));
    return e ? e->name : "";
}

const char *CtlDefNameAt(int slot, int n)
{
    CtlEntry *e = CtlAt(CtlAbsIndex(slot, n));
    return e ? e->defName : "";
}

const char *CtlJoinAt(int slot, int n)
{
    CtlEntry *e = CtlAt(CtlAbsIndex(slot, n));
    // Buttons and groups answer "" even when their join member holds text.
    if (!e || CtlIsButton(e->type) || CtlIsGroup(e->type))
        return "";
    return e->join;
}

void CtlSetListInSlot(int slot, const char *name, const char *text)
{
    int index = CtlIndexInSlot(slot, name);
    if (index >= 0)
        CtlSetList(index, text ? text : "");
}

void CtlSetListByName(const char *name, const char *text) { CtlSetListInSlot(ScrCurrentSlot(), name, text); }

void CtlSetHelpByName(const char *name, const char *text)
{
    CtlEntry *e = CtlAt(CtlIndexInSlot(ScrCurrentSlot(), name));
    if (e)
        StrCopy(e->help, sizeof e->help, text ? text : "");
}

int CtlCaptionMark(int index, const char **out)
{
    static char shared[CTL_CAPTION_SIZE];
    CtlEntry *e = CtlAt(index);
    shared[0] = '\0';
    // Set before the index is checked, so a bad index still hands the caller an empty string.
    if (out)
        *out = shared;
    if (!e)
        return -1;
    // Works on a copy so the entry keeps its stars. The buffer is shared, and the next call
    // overwrites it.
    StrCopy(shared, sizeof shared, e->caption);
    int first = -1;
    for (int i = 0; shared[i]; i++) {
        if (StrIsLead((unsigned char)shared[i]) && shared[i + 1]) {
            i++;
            continue;
        }
        if (shared[i] == '*') {
            if (first < 0)
                first = i;
            shared[i] = ' ';
        }
    }
    // "AB*C" has its star at byte 2, so the result is 1 and the text is "AB C".
    return first <= 0 ? -1 : first - 1;
}

// Attributes.
void CtlSetState(int index, int mode)
{
    CtlEntry *e = CtlAt(index);
    if (!e)
        return;
    // Hiding leaves inputLocked alone, while enabling clears it even if CtlAdd had set it. Any
    // other mode changes nothing.
    if (mode == FLD_STATE_HIDDEN) {
        e->state = CTL_HIDDEN;
    } else if (mode == FLD_STATE_DISABLED) {
        e->state = CTL_DISABLED;
        e->inputLocked = 1;
    } else if (mode == FLD_STATE_ENABLED) {
        e->state = CTL_ENABLED;
        e->inputLocked = 0;
    }
}

int CtlFindByCode(int key)
{
    ScrSlot *s = &ScrCurSlot();
    // Controls meant for Esc carry CTL_ESC_CODE as their return code, so the key is translated
    // before the search.
    if (key == VK_ESCAPE)
        key = CTL_ESC_CODE;
    // CtlAdd gives return codes to buttons and groups only. Other controls start with 0, so a key
    // of 0 can match a plain field.
    for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++)
        if (CtlAt(i)->returnCode == key)
            return i;
    return -1;
}

int CtlCurKind()
{
    const CtlEntry *e = CtlAt(CtlGetCurrent());
    return e ? e->kind : 0;
}
