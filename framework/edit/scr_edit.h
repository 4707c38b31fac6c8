// Layout-edit mode: screens with a ruler and OCR sheets rearranged on the screen itself. Controls are
// dragged to new places and written back to their field rows, ruled lines are drawn, reshaped, sized and
// deleted, and the whole layout shifts by Shift+arrow. Also the pointer shapes and hover tracking of the
// shared mouse-move handler, the position readout and the line-size buttons.
#pragma once
#include <windows.h>

// The drag of layout-edit mode, one for the program. The press that picks something fills it (the pointer
// handlers), the moves follow it and the release ends it.
enum { SCR_DRAG_NONE = 0, SCR_DRAG_CONTROL = 1, SCR_DRAG_LINE = 2 };
struct ScrDragState {
    int kind;         // SCR_DRAG_NONE, a control is moved, a ruled line is drawn or reshaped
    int control;      // the dragged control
    int lineEnd;      // what follows the pointer: 0 the second corner, 1 x1, 2 y1, 3 x2, 4 y2
    int moved;        // 1 once the pointer moved after the press
    int lastX, lastY; // the pointer at the previous move (content point; window point for kind 11)
    RECT box;         // the dragged item's box, kept to repaint the area it leaves
    RECT title;       // the title edges of a picked control (a line's rectangle widened by 4)
    int linesChanged; // 1 after a ruled line was changed or deleted: leaving the mode saves them
};
extern ScrDragState g_scrDrag;

// Enters or leaves layout-edit mode on the current slot (screens with a RULER and sheets only).
void ScrToggleEdit();
// The shared WM_MOUSEMOVE handler: reads the pointer. The control under it in run mode, else -1; 0 over
// the correction marks of the first sheet.
int ScrMouseMove();
// The same at a client point of the current slot's window (the point of a mouse message).
int ScrMouseMoveAt(int clientX, int clientY);
// The WM_MOUSEMOVE handler of the framework windows, at the message's point.
void ScrOnMouseMove(HWND window, LPARAM lparam);
// The pointer left the window: the hover balloon goes.
void ScrOnMouseLeave(HWND window);
// Ends the current drag (layout-edit mode only): snaps, writes the position back, shows the size buttons.
void ScrDragEnd();
// The control whose layout rectangle holds the content point (key buttons at the window point), or -1.
int CtlHitTest(int x, int y);
// The layout rectangle of a control, its title included.
void CtlHitRect(int index, int *left, int *top, int *right, int *bottom);
// Frees the picked ruled line (not during a drag).
void LinDeletePicked();
// The sheet designer's snap switch (0 off, 1 on) and the help text of its button "スナップ".
void ScrToggleSnap();
void ScrSnapText();
int ScrSheetSnap();
// The control the pointer rests on in run mode (-1 none) and the hover ticks since it came there.
int ScrHoverControl();
int ScrHoverCount();
void ScrSetHoverCount(int count);
// The pointer shape set last: 1 arrow, 2 CTRMOVE, 3 PBUTTN, 4 HOSEI, 5 FINGER (as ScrCursor numbers them).
int ScrPointerShape();

// The row of a text block counted from the bottom of the slot's row grid.
int CtlTextBlockRow(int index, int y);
// The line-size buttons beside the end of the picked line; hidden again with the area they covered.
void LinShowSizeButtons();
void LinHideSizeButtons();
int LinSizeButtonsShown();

// The elements after the first of a field array follow it: one step further each, to the right when the
// row's direction word is "→", else down (on sheets by the item spacing). Positions only.
void CtlExpandArray(int slot, int index, const char *direction);

// Layout shifts of Shift+arrow: part 0 the fields (items), part 1 the ruled lines; way 1 right, 2 left,
// 3 down, 4 up. 0, or -1 when refused (form screens) or the field table cannot be opened (reported).
[[nodiscard]] int ScrShiftLayout(int part, int way);
[[nodiscard]] int ShtShiftLayout(int part, int way);
