// Failures of the DGN drawing reader: a drawing that is not a version 7
// design file, one that is damaged or one without working units.
#pragma once

#include "framework/model/core/VyErrors.h"

class EVyDGNError : public EVyError {
public:
    using EVyError::EVyError;
};
