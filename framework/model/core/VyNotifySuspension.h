#pragma once
// Suspends a point vector's change notification (DisableEvents) for the
// length of a scope and puts back the setting it found when the scope ends,
// also when it ends by an exception, so that nested suspensions keep the
// outer one.

#include "framework/model/core/VyVector.h"

class TVyNotifySuspension {
public:
    explicit TVyNotifySuspension(TVyVector &vector) : vector_(vector), saved_(vector.DisableEvents)
    {
        vector.DisableEvents = true;
    }
    ~TVyNotifySuspension() { vector_.DisableEvents = saved_; }
    TVyNotifySuspension(const TVyNotifySuspension &) = delete;
    TVyNotifySuspension &operator=(const TVyNotifySuspension &) = delete;

private:
    TVyVector &vector_;
    bool saved_;
};
