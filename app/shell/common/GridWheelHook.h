// The grid wheel hook: a grid window installs it when created so the mouse
// wheel moves its data grid one row per notch (forward: one press and
// release of Up, backward: of Down) while the grid is the window's active
// control and the wheel turns over it; every other wheel passes through.
// One hook exists at a time: a window installing it takes it over from the
// window before, and a window removes it only while it is still its own.
#pragma once

class QWidget;

void InstallGridWheelHook(QWidget *Window);
void RemoveGridWheelHook(QWidget *Window);
// The window that owns the hook (none when there is no hook).
QWidget *GridWheelHookOwner();
