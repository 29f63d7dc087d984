// Failures of the map database layer: bad SQL text, a statement SQLite
// refuses, a file that is not a database, a failed conversion.
#pragma once

#include "framework/model/core/VyErrors.h"

class EVyDatabaseError : public EVyError {
public:
    using EVyError::EVyError;
};
