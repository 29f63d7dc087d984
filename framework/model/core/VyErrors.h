// Exceptions of the map model. Every failure of the model is an EVyError
// (or a subclass) carrying the English message text; other areas derive
// their own bases the same way from std::runtime_error.
#pragma once

#include <stdexcept>
#include <string>

class EVyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Message texts of the model.
inline constexpr const char *SVectorOutOfBound = "Vector out of bound";
// The message of a record number outside 1..record count (layers, sort lists).
inline constexpr const char *SRecnoOutOfRange = "Recno out of range";
inline constexpr const char *SWordListError = "Word List error";
inline constexpr const char *SStreamReadError = "Stream read error";
inline constexpr const char *SStreamWriteError = "Stream write error";

// Range errors of the point vector ("Vector out of bound").
class EVyVectorError : public EVyError {
public:
    EVyVectorError() : EVyError(SVectorOutOfBound) {}
    using EVyError::EVyError;
};

// Range and capacity errors of the double, view-record and node-association
// lists ("Word List error"), and index errors of the integer list.
class EVyListError : public EVyError {
public:
    EVyListError() : EVyError(SWordListError) {}
    using EVyError::EVyError;
};

// Short reads and writes, and counts or lengths that exceed what remains.
class EVyStreamError : public EVyError {
public:
    EVyStreamError() : EVyError(SStreamReadError) {}
    using EVyError::EVyError;
};

// A file that cannot be opened or created.
class EVyFileError : public EVyStreamError {
public:
    using EVyStreamError::EVyStreamError;
};

// Raised by RaiseGISError with the caller's message.
class EVyGISError : public EVyError {
public:
    using EVyError::EVyError;
};
