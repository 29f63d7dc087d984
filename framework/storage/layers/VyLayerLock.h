// Locks between processes on a native layer: every open layer holds a
// shared lock on a reserved byte range of its ".VD2" (an open-file-
// description lock, so two handles in one process also see each other);
// a pack takes that range exclusively for its whole run, so it neither
// starts while another handle has the layer open nor lets one open it
// meanwhile.
#pragma once

#include <QString>

// Takes the shared lock on an open descriptor; false when a pack holds
// the range.
bool LockLayerShared(int fd);

// Opens path read-write and takes the range exclusively; Held() tells
// whether it succeeded. The destructor releases it.
class TVyExclusiveLayerLock {
public:
    explicit TVyExclusiveLayerLock(const QString &path);
    ~TVyExclusiveLayerLock();
    TVyExclusiveLayerLock(const TVyExclusiveLayerLock &) = delete;
    TVyExclusiveLayerLock &operator=(const TVyExclusiveLayerLock &) = delete;
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};
