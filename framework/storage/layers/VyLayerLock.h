// Locks between processes on a native layer, on two bytes of a reserved
// range of its ".VD2" (open-file-description locks, so two handles in one
// process also see each other; the system drops them when a process dies):
// - the write byte: the one handle that has the layer open for writing
//   holds it exclusively for as long as it is open; a second writer finds
//   it taken and opens the layer read-only;
// - the open byte: every open handle holds it shared; a pack takes it
//   exclusively, so it neither starts while another handle has the layer
//   open nor lets one open it meanwhile. Opening waits for it as the table
//   engine waits for its locks (every 50 ms, for 5 s in all).
#pragma once

#include <QString>

struct TVyLayerLockRetry {
    int IntervalMs = 50;
    int TotalMs = 5000;
};

// The waiting of LayerLockOpen; tests shorten it.
TVyLayerLockRetry &LayerLockRetry();

// Takes the open byte shared, waiting as LayerLockRetry says; false when a
// pack still holds it.
bool LayerLockOpen(int fd);
// Takes the open byte exclusively (or back to shared) on a descriptor that
// holds it shared; false when another handle has the layer open.
bool LayerLockOpenExclusive(int fd, bool exclusive);
// Takes the write byte exclusively, without waiting; false when another
// handle has the layer open for writing.
bool LayerLockWrite(int fd);
// True when fd is still the file at path (a pack may have renamed a new
// file over it while the opener waited).
bool LayerFileIsCurrent(int fd, const QString &path);
