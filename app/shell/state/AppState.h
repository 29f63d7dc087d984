// The application state: the process-wide values that the main window and
// the work windows set and read. Texts start empty and flags false; the
// map mode tells what a pick on the main map means (9 idle; see
// TMapModeValue).
#pragma once

#include <QString>

#include <cstdint>

// The map mode values the main window sets or reads; the work windows use
// further values of their own only to keep picks away from the main window.
enum TMapModeValue : uint8_t {
    mmPan = 0,
    mmZoomClicks = 2,
    mmZoomWindow = 3,
    mmRealTimeZoom = 4,
    mmInfoSelect = 5,
    mmPermitAreaPick = 8,
    mmIdle = 9,
    mmLeveeHistory = 15,
    mmCadastralAreaPick = 27,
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
