// Where the main window shows: maximised the first time, then as the user
// left it (the geometry "DockInfo.ini" keeps at every close), moved and
// cut to lie within the available area of its screen.
#pragma once

class TfrmMain;

// Shows the window at its remembered geometry, or maximised when none was
// kept (or what was kept no longer fits a screen).
void ShowAtRememberedPlace(TfrmMain &Main);
