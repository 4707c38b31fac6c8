// チェック欄一覧: the check-field list over TESK_LST with its question import.
#pragma once

// チェック欄一覧 over TESK_LST; 0, or -1 when the page's check fields cannot be read.
int ShtOpenCheckList();
// A CSV file dropped on the sheet window: the check-field list opened and the file imported at once; 0 or -1.
int ShtOpenCheckListWithCsv(const char *path);
// The check-field list's "初 期 化": every row of TESK_LST deleted after the question; 0, or -1.
int ShtDeleteAllQuestions();
