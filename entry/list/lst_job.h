// The list window's side of the file and range jobs: the checks and questions before each job, the job
// itself, and the list shown again after it. The job's values come from the job state (entry/list/job.h).
#pragma once

// Runs job 201, 202, 204, 205 or 207 on the open list; 0 done, -1 refused, cancelled or failed.
int LstRunJob(int job);
// Starts the spreadsheet program with the file written (nothing for an empty program); 0.
int LstStartSpreadsheet(const char *program, const char *file);
