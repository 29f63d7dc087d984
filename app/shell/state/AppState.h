// The application state: the process-wide values that the main window and
// the work windows set and read. Texts start empty and flags false; the
// map mode tells what a pick on the main map means (9 idle; see
// TMapModeValue).
#pragma once

#include <QString>

#include <cstdint>

// The map mode values: what a pick on the main map means. Only the main
// window's picks (info select, levee history) and the cadastral overlay read
// the value; the others only tell that a pick on the map belongs to a work
// window. The main window's pick service (app/shell/kit/PickService.h) is
// the one writer: a window asks it for a pick with its mode and the mode
// returns to idle when the pick ends.
enum TMapModeValue : uint8_t {
    mmPan = 0,
    mmZoomClicks = 2,
    mmZoomWindow = 3,
    mmRealTimeZoom = 4,
    mmInfoSelect = 5,
    mmPermitAreaPick = 8,  // the permit map search's area
    mmIdle = 9,
    mmLeveeHistory = 15,
    mmCirclePick = 16,         // the circle analysis's centre
    mmPermitInputPick = 19,    // the permit editor's area
    mmLeveePick = 26,          // the buffer analysis's levee
    mmCadastralAreaPick = 27,  // the cadastral overlay's area
    mmSpatialEditFirst = 29,   // the spatial database editor: one per layer kind,
    mmSpatialEditLast = 41,    // from 29 (levees) to 41 (boundary stones)
};

struct TAppState {
    uint8_t MapMode = 0;
    bool MapOpened = false;
    QString MapFileName;        // full path of the open map document
    QString MapName;            // its file name without the last four characters
    QString CurrentRiverCode;   // river filter of river-specific windows ("%" every river)
    QString ApprovalRiverCode;  // the same filter as the permit editors read it
    QString OfficeCode;         // two-digit code of the regional river office
    QString InfoLayerCode;      // layer code the info tool reports on
};

// The one application state.
TAppState &AppState();
