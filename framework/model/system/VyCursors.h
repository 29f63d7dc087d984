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

// The system's stock cursors, by their usual numbers.
enum TVyStockCursor : int {
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crUpArrow = -10,
    crHourGlass = -11,
    crNo = -18,
    crHandPoint = -21,
    crSizeAll = -22,
};

// The resource name of a slot; empty for other numbers.
const char *GISCursorResourceName(int Slot);

// Fill / reset the slots (needs the GUI application object).
void LoadGISCursors();
void FreeGISCursors();
bool GISCursorsLoaded();

// The cursor of a slot; the arrow when the slot is empty.
QCursor GISCursor(int Slot);
