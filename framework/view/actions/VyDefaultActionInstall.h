// Makes the selecting default action the one every command line runs
// while its stack is empty.
#pragma once

void InstallTheDefaultAction();
