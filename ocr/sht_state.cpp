// The sheet state that the framework reads; owned by the sheet code.
#include "ocr/sht_state.h"

ShtWindowGeometry g_shtGeometry;
RECT g_shtRefBox;
