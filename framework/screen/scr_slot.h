// The five screen slots: placing a framework window as a screen, the current slot, focus and closing.
#pragma once
#include "common/sys_limits.h"
#include "framework/paint/img.h"
#include <windows.h>

constexpr UINT_PTR SCR_TIMER_ID = 1; // the one-second timer of every screen (hover help)
// Slot states.
enum { SCR_SLOT_FREE = -9, SCR_SLOT_OPEN = 1 };

// Screen kinds.
enum {
    SCR_KIND_NONE = 0,
    SCR_KIND_MENU = 1,
    SCR_KIND_LIST = 2,
    SCR_KIND_CARD = 3,
    SCR_KIND_SINGLE = 5,
    SCR_KIND_FORM = 6,
    SCR_KIND_SHEET = 8
};
// Position and size codes of ScrOpen.
enum {
    SCR_AT_POINTER = -7,
    SCR_CENTRE = -2,
    SCR_RIGHT_EDGE = -3,
    SCR_BOTTOM = -4,
    SCR_FULL = -5,
    SCR_ZERO = -6,
    SCR_CASCADE = -8,
    SCR_LEFT_SCREEN = -11,
    SCR_RIGHT_SCREEN = -12,
    SCR_CENTRE_LEFT_SCREEN = -9,
    SCR_CENTRE_RIGHT_SCREEN = -10
};

// Open modes of ScrOpenDef; the slot keeps the mode and the windows read it too.
enum {
    SCR_OPEN_NORMAL = -1,
    SCR_OPEN_BY_CODE = -2,      // found by SCRCODE and opened as a form ("MF")
    SCR_OPEN_LAYOUT = -3,       // standard-control mode 0 (layout-edit buttons)
    SCR_OPEN_CARD_KEY11 = -4,   // a card placed hidden, then its eleventh key's command
    SCR_OPEN_REBUILD = -6,      // built into the active slot's existing window
    SCR_OPEN_NO_TABLE = -7,     // a card or single-record screen without a table
    SCR_OPEN_OCR_CARD = -8,     // the reading window's OCR cards (initial values from FLDDEFLT)
    SCR_OPEN_HIDDEN_MENU = -9,  // a menu placed hidden at 0, 0
    SCR_OPEN_SHEET = -10,       // an OCR sheet ("PROJ"), its items from TESK_FLD
    SCR_OPEN_LIST_MAIN = -11,   // a list tied to the main window
    SCR_OPEN_LIST_PRINT = -12,  // a list tied to the main window, rows without FLDPNO hidden
    SCR_OPEN_LIST_OUTPUT = -13, // a list for output only, rows without FLDTFLG hidden
    SCR_OPEN_CARD_PRINT = -14,  // a card placed hidden, then its form print
    SCR_OPEN_SETTINGS = -15,    // screens of the settings type ("ｾｯﾄE")
};
// Page codes: 1-10 paper sizes, then the codes below.
enum { SCR_PAGE_FORM = 11, SCR_PAGE_PICTURE = 12, SCR_PAGE_EXEC = 13 };

struct ScrSlot {
    int state;
    int callerKey;
    HWND window;
    HWND commandWindow;
    HWND ownerWindow;
    UINT_PTR timer;
    int kind;
    int pageCode; // SCR_PAGE_FORM form screen (no timer), SCR_PAGE_PICTURE sized to its background, ...
    int openMode;
    int inputMode;  // 1 entry, 2 buttons, 3 the window takes the focus
    int cursorMode; // what Enter does: 1 right, 2 and 3 down, 4 the next control in the order they were added
    bool layoutEdit;
    int rowSelectMode;
    int charWidth;
    int textHeight;
    int rowPitch;
    int topMargin;
    int leftMargin;
    int topBand;
    int helpTop; // > 0: the help line's band of its own, at this y of the content, clear of every control
    int controlHeight;
    int windowWidth, windowHeight;
    int contentWidth, contentHeight;
    int measuredWidth, measuredHeight; // the extent of the controls, measured when they are laid out
    int clientWidth, clientHeight;
    int scrollX, scrollY, drawX, drawY;
    int firstControl, controlCount;
    int firstLine, lineCount;
    int lastControl;
    int frameFlag;
    char formFile[SCR_FORMFILE_SIZE];
    IKIMAGE background;
    HWND cursorBars[2];
    bool refused;
    // Set by the screen opener from the definition.
    char screenName[SCR_NAME_SIZE];
    char screenCode[SCR_CODE_SIZE];
    char keyField[SCR_KEYFLD_SIZE];
    char fkeys[SCR_FKEYS + 1]; // state digits: Esc, F1-F12, three more
    char defFolder[SCR_PATH_SIZE];
    char defDatabase[SCR_PATH_SIZE];
    int screenRows, screenColumns; // SCRHIG, SCRWID
    int listSubKind;
    int listCFlag;
    int lscrlFlag;  // SCRLSCRL '1'
    int scrtrnFlag; // SCRTRN '1'
    int borateFlag; // BORATE 1 on list and card screens
    int ocrCardMode;
    int imageScale;     // OCR card screens: the field pictures' scale in percent (LINCNT, 73 when 0)
    int fromDefinition; // opened from its definition tables
    // The standard controls (-1 none) and the one edit box.
    int cbbox, ruler, ltype[5], lastLtype;
    HWND editBox;
    WNDPROC editPrevProc;
};

// The slot record, or nullptr outside 0..4.
ScrSlot *ScrSlotAt(int slot);
int ScrCurrentSlot();
// The current slot's record: the current slot is always one of the five.
ScrSlot &ScrCurSlot();
// Makes the slot the current one (the standard controls of an open do).
void ScrSetCurrentSlot(int slot);
int ScrPaintSlot();
// The display class kept at the last open (ScrDisplayClass at that time).
int ScrKeptDisplayClass();

struct ScrOpenArgs {
    HWND window;
    int x, y;
    int width, height;
    int rowPitch; // >= 1 the slot's pitch; -1 place but do not show; 0 keep it and show
    int callerKey;
    int inputMode;
    int cursorMode;
    int stdCtlMode;
    const char *title;
};

// Places the window as a screen in the first free slot and makes it current; 0, or -1 after its message.
[[nodiscard]] int ScrOpen(const ScrOpenArgs &args);
// The pixels ScrOpen adds to a given window height for a caption taller than the usual 19.
int ScrCaptionAllowance();
// The sheet window Ocr in a new slot (slot -1), or only its size and scroll state again (a slot number).
int ScrPlaceSheet(int slot, int contentWidth, int contentHeight, int callerKey, int hide);
// The image view WITHIMAGE in a new slot; only its command window is set.
int ScrOpenImageView(int contentWidth, int contentHeight, int callerKey);
// 1 when the point lies in the correction-mark reference box, edges included.
int ScrPointInRefBox(int x, int y);
int ScrFreeSlot();
int ScrSlotByKey(int key);
void ScrResetSlot(int slot);
void ScrClose(int slot);
// ScrClose of the slot that shows the window (nothing when none does).
void ScrCloseWindow(HWND window);
int ScrSlotOfWindow(HWND window);
int ScrActiveSlot();
int ScrOnSetFocus();
int ScrSelectSlot(int slot);
void ScrFocusCurCtl();
int ScrFocusLastCtl();
void ScrRepaint();
LRESULT ScrRefuseOpen();
void ScrSetInputMode(int mode);
int ScrCurKey();
// Resets every slot (start-up).
void ScrResetAllSlots();

int ScrGetCurMove(int slot);

void ScrSetPitch(int slot, int pixels);
int ScrGetPitch(int slot);
void ScrSetCtlHeight(int slot, int pixels);
void ScrSetCharWidth(int slot, int pixels);
int ScrGetCharWidth(int slot);
int ScrGetMargin(int slot);

void ScrSetFormFile(int slot, const char *name);
void ScrSetFormFileCur(const char *name);
// The form file of the current slot, whose window then takes the size of its background picture.
void ScrSetImageForm(const char *name);

// ---- The standard controls of every screen and the slot's one edit box ----
// Adds the standard controls, closes the slot's run, lays it out, measures it and creates the edit box;
// makes the slot current. 0.
int ScrAddStdCtls(HWND window, int slot, int stdMode);
// Destroys the slot's edit box (a failure is reported, "エディット・コントロールを削除できません。") and
// releases its controls; slot -1 is the current slot. The slot, or -1 for a slot that does not exist.
int ScrClearCtls(int slot);
