#pragma once
// The error that a failing call of libtessdb10.so raises to its caller. The
// library turns every engine failure into this one class at its boundary, so
// the caller needs none of the engine's headers: what() is the engine's
// message text and Kind() tells which engine error it was. The class is
// header-only; both sides agree on it by its type name.
#include <stdexcept>
#include <string>

class __attribute__((visibility("default"))) ETessDbError : public std::runtime_error {
public:
    enum Kind {
        General = 0,     // ECorvelError: tables, fields, files, locks
        Encryption = 1,  // ECorvelEncryption: passwords
        Expression = 2,  // ECorvelExpression: keys, filters
        Range = 3,       // a value or count out of range
        Conversion = 4,  // a text that is no number or date
        Other = 5,       // any other failure (out of memory, ...)
    };

    ETessDbError(Kind kind, const std::string &message) : std::runtime_error(message), m_kind(kind)
    {}
    Kind ErrorKind() const { return m_kind; }

private:
    Kind m_kind;
};
