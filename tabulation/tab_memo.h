// The free-answer image list (job 51): the image folder and the pages of "IMG_*_NN.*" images.
#pragma once
#include <windows.h>

// The image folder of the list: the answer folder in survey mode, the remembered one in join mode.
extern char g_tabImageFolder[MAX_PATH];

// Join mode: the image folder from the TESK_MEM row of the job (written with the program's data folder
// when missing). Always 0.
int TabLoadMemoFolder(const char *jobName);
// Output of job 51 in preview (0) or print (1) through the settings of the job; 0, or -1 when the device
// did not open.
int TabImageListOutput(int mode);
// Tiles the images of number n, sorted by name, LINE down a column and RCNT columns a page; a preview shows
// one page. Images that do not load are skipped and named afterwards. 0, or -1 when no file matches.
int TabPrintImageList(int mode, int number);
// Command 51: checks the source, loads the folder and opens the settings window of the list.
void TabOpenImageList(HWND mainWindow);
// The settings window of job 51 closed: the window that opened it is shown and enabled again.
void TabImageListClosed();
