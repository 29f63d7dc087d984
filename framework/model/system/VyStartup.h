// Framework start-up and shutdown: the process-wide global objects of the
// map model are created and freed in a fixed order, then the screen
// cursors are loaded / freed. Each global's module registers its create
// and free functions in its slot (before StartFramework); a slot nobody
// registered is skipped. Start-up also installs the polygon clipper as the
// entities' intersection-area hook.
//
//   start: TableLibrary, Preferences, Symbols, VectorFonts, LineTypes, RasterLineTypes,
//          HatchList, then the cursors (when a GUI application exists)
//   stop:  Preferences, Symbols, VectorFonts, LineTypes, HatchList,
//          RasterLineTypes, then the cursors, then TableLibrary
#pragma once

#include <functional>

enum TVyGlobalSlot : int {
    gsPreferences,
    gsSymbols,
    gsVectorFonts,
    gsLineTypes,
    gsRasterLineTypes,
    gsHatchList,
    // The table engine library and DefaultTableClass (storage registers it).
    gsTableLibrary,
    gsGlobalSlotCount,
};

// Registering a slot again replaces its functions.
void RegisterFrameworkGlobal(TVyGlobalSlot Slot, std::function<void()> Create,
                             std::function<void()> Free);

// Once each; a second call does nothing. When a create function raises,
// the globals created so far are freed and the error goes on.
void StartFramework();
void StopFramework();
bool FrameworkStarted();

// StartFramework for the length of a scope (the program's main, tests).
class TVyFrameworkScope {
public:
    TVyFrameworkScope() { StartFramework(); }
    ~TVyFrameworkScope() { StopFramework(); }
    TVyFrameworkScope(const TVyFrameworkScope &) = delete;
    TVyFrameworkScope &operator=(const TVyFrameworkScope &) = delete;
};
