#pragma once
// Exception classes of the table engine. Every engine failure is raised as one
// of these, carrying the engine's English message text.
#include <stdexcept>
#include <string>

class ECorvelError : public std::runtime_error {
public:
    explicit ECorvelError(const std::string &message) : std::runtime_error(message) {}
};

// Password failures of encrypted tables.
class ECorvelEncryption : public std::runtime_error {
public:
    explicit ECorvelEncryption(const std::string &message) : std::runtime_error(message) {}
};

// Failures while parsing or evaluating an xBase expression.
class ECorvelExpression : public std::runtime_error {
public:
    explicit ECorvelExpression(const std::string &message) : std::runtime_error(message) {}
};

// A text that does not read as a date or a number (the platform's conversion
// error: callers that know the field turn it into their own message).
class EqdConvertError : public std::runtime_error {
public:
    explicit EqdConvertError(const std::string &message) : std::runtime_error(message) {}
};
