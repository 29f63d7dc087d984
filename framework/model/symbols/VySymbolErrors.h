#pragma once
// Failures of the symbol, line-type and block libraries.

#include "framework/model/core/VyErrors.h"

class EVySymbolError : public EVyError {
public:
    using EVyError::EVyError;
};

inline constexpr const char *SWrongSymbolsFile = "Wrong file format for symbols";
inline constexpr const char *SWrongBlockFile = "Wrong file format for blocks";
inline constexpr const char *SWrongSymbolsVersion = "File version is wrong !";
inline constexpr const char *SElementOutOfRange = "Element number out of range !";
inline constexpr const char *SEntityOutOfRange = "Entity number out of range !";

// Symbols nested in files (members that are groups) are read at most this
// deep; deeper records are damaged.
inline constexpr int MaxSymbolMemberDepth = 16;
