// Makes the selecting default action the one every command line runs
// while its stack is empty, and gives the command table the selecting
// commands SELECT (a stacked frame selection) and CUSTOMCLICK.
#pragma once

void InstallTheDefaultAction();
