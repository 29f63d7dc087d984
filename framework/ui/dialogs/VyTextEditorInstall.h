// Puts the "Text Editor" window behind the add-text commands ("TEXT",
// "TTBANNER", "TTCALLOUTTEXT", "TTBULLETLEADER").
#pragma once

class TfrmTextEditor;

void InstallTextEditor();
// The editor window of the running add-text command, or null.
TfrmTextEditor *ActiveTextEditor();
