#pragma once
// Shared pieces of the built-in functions: argument fetching with type
// checks, safe number truncation and the width limit of generated texts.
#include "tablelib/expr/TqdExpNodes.h"
#include "tablelib/expr/TqdExpRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using TqdUDFList = std::vector<std::unique_ptr<TqdUserDefFunction>>;

// The groups of built-in functions, each in its own source file.
void QdAddMathFunctions(TqdUDFList &list);
void QdAddTextFunctions(TqdUDFList &list);
void QdAddSearchFunctions(TqdUDFList &list);
void QdAddDateFunctions(TqdUDFList &list);
void QdAddLogicFunctions(TqdUDFList &list);
void QdAddPadFunctions(TqdUDFList &list);
void QdAddStrFunctions(TqdUDFList &list);
void QdAddFinanceFunctions(TqdUDFList &list);

// The longest text that SPACE, PADL/PADR/PADC and STR build (the widest
// field a table can hold).
inline constexpr int64_t QdMaxGeneratedText = 65535;
// The longest text that STRTRAN may grow a shorter text to.
inline constexpr size_t QdMaxExpandedText = 1 << 20;

// Truncation toward zero, clamped to +-2^53 (NaN gives 0), so that any
// number can be used as a count or position.
int64_t QdTruncCount(double value);
// Round half to even, clamped like QdTruncCount.
int64_t QdRoundCount(double value);

// Argument fetchers: raise "%s needed for Argument %d of %s" on a wrong type.
std::string QdArgText(TqdExpFunction &node, size_t index);
double QdArgNumber(TqdExpFunction &node, size_t index);
bool QdArgLogical(TqdExpFunction &node, size_t index);
// Any type; type receives the actual type (etEmpty when missing).
TqdExpValue QdArgAny(TqdExpFunction &node, size_t index, int &type);

// Raises "Argument for %s must be %s".
[[noreturn]] void QdArgMustBe(const std::string &what, const std::string &range);
// Raises "A %s value is required but invalid".
[[noreturn]] void QdValueInvalid(const std::string &what);
// Raises the error of a division by zero.
[[noreturn]] void QdDivisionByZero();
// Raises when a text of the given width would exceed QdMaxGeneratedText.
void QdCheckWidth(int64_t width, const std::string &function);
