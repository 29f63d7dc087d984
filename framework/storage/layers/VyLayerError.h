// Failures of the native layer file set: a damaged data or index file.
#pragma once

#include <QString>

#include "framework/model/core/VyErrors.h"

class EVyLayerError : public EVyError {
public:
    using EVyError::EVyError;
};

// "<file> is corrupted" for the named layer file.
[[noreturn]] void RaiseLayerCorrupted(const QString &path);
