// The sheet state that the framework reads; owned by the sheet code.
#include "ocr/sht_state.h"

ShtWindowGeometry g_shtGeometry;
RECT g_shtRefBox;
char g_shtCurrentCode[SHT_CODE_SIZE] = "0001";
char g_shtDataFolder[SCR_PATH_SIZE];
char g_shtDataDb[SCR_PATH_SIZE];
int g_shtGridUnit = 4;
int g_shtGuideX = 1, g_shtGuideY = 1;
int g_shtCutOutNext;
int g_shtScanDpi = 200;
