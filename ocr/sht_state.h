// What the screen framework reads of the sheet window's state: where the sheet and image windows stand and
// how large their pages are, and the correction-mark reference box. The sheet code keeps them current.
#pragma once
#include <windows.h>

struct ShtWindowGeometry {
    int x, y;                          // position of the sheet and image windows
    int pageWidth, pageHeight;         // the sheet page in pixels at the current zoom
    int contentWidth, contentHeight;   // the sheet's content
    int imageWidth, imageHeight;       // the image view's image at its zoom
    int rowPitch, charWidth;           // of the sheet
};

extern ShtWindowGeometry g_shtGeometry;
extern RECT g_shtRefBox;   // ShtRefBox, in sheet content coordinates
