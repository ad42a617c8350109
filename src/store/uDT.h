#pragma once
// Today's year and month and their predecessors, from the program's clock.

int CurrentYear();
int CurrentMonth();  // 1-12
int PreviousYear();  // CurrentYear() - 1
// The month of the date one month before today (12 in January).
int PreviousMonth();
