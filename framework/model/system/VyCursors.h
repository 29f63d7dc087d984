// The framework's screen cursors, loaded into slots 1 to 8 from the
// program's cursor resources (resources/cursors, built into the library).
#pragma once

class QCursor;

enum TVyCursorSlot : int {
    crZoomIn = 1,       // "ZOOMIN"
    crZoomOut = 2,      // "ZOOMOUT"
    crScrollingUp = 3,  // "SCROLLING_UP": panning, released
    crScrollingDn = 4,  // "SCROLLING_DN": panning, held
    crRealTimeZ = 5,    // "REALTIMEZ"
    crHidden = 6,       // "CR_HIDDEN"
    crDrawCross = 7,    // "DRAW_CROSS"
    crRotate = 8,       // "ROTATE"
};

// The resource name of a slot; empty for other numbers.
const char *GISCursorResourceName(int Slot);

// Fill / reset the slots (needs the GUI application object).
void LoadGISCursors();
void FreeGISCursors();
bool GISCursorsLoaded();

// The cursor of a slot; the arrow when the slot is empty.
QCursor GISCursor(int Slot);
