// Makes the selecting default action the one every command line runs
// while its stack is empty, and gives the command table the selecting
// commands SELECT (a stacked frame selection), GRIDORIGIN (on the active
// view's grid) and CUSTOMCLICK.
#pragma once

void InstallTheDefaultAction();
