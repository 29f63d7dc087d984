/*
 * Holds every error text the engine raises as a constant template. QdFormat fills the %s and %d
 * place holders strictly left to right with text arguments, so callers must pass arguments in the
 * order the place holders appear in the text. Numbers arrive already formatted as text. QdRaise
 * builds the text and throws ECorvelError. The constants at the end are plain values shared across
 * the engine.
 */
#pragma once
// The engine's message table and the helpers that fill and raise them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace qdmsg {
inline constexpr const char *InvalidDate = "Invalid date in field %s";
inline constexpr const char *NoFieldName = "There is no field name %s";
// The value's kind comes first, then the field name.
inline constexpr const char *InvalidValue = "Invalid %s value for field %s";
inline constexpr const char *IncorrectType = "Field %s is the incorrect type";
inline constexpr const char *MemoBad = "Memo record is bad in %s";
// The number comes first: QdFormat(RecordNotInTable, {"12", "sales.dbf"}) gives "Record number 12
// is not in table sales.dbf".
inline constexpr const char *RecordNotInTable = "Record number %d is not in table %s";
inline constexpr const char *HeaderInvalid = "Table Header for %s is invalid";
// A header length beyond the field list that does not end where the
// records begin: read, every field would come out shifted; written back, the
// record count would shrink.
inline constexpr const char *HeaderLengthWrong =
    "Table Header for %s is invalid: its length %d does not end where the records begin";
inline constexpr const char *IndexCorrupted = "Index file %s is corrupted";
inline constexpr const char *NoIndexTag = "Cannot find index tag %s";
// A tag whose key or FOR expression the table cannot evaluate (a field it
// lacks): tag, index file, the expression's own message.
inline constexpr const char *TagNotEvaluable = "Index tag %s of %s cannot be evaluated: %s";
// The three password messages take only the file name.
inline constexpr const char *PasswordForUnencrypted =
    "A Password is included for unencrypted file %s";
inline constexpr const char *NoPassword = "No Password for encrypted file %s";
inline constexpr const char *InvalidPassword = "Invalid Password for encrypted file %s";
inline constexpr const char *ValueRequired = "A value is required for %s";
inline constexpr const char *ArgsSameType = "All arguments for %s must be of the same type";
inline constexpr const char *UnknownVariable = "Field/variable %s is unknown";
// Messages with no place holder come through QdFormat unchanged.
inline constexpr const char *CannotEvaluate = "Expression cannot be evaluated";
inline constexpr const char *MissingParen = "Missing closing parentheses";
inline constexpr const char *MissingPeriod = "Missing closing period";
// The argument lands between escaped double quotes, so the missing quote character is shown
// quoted.
inline constexpr const char *MissingQuote = "Missing closing \"%s\" on literal";
inline constexpr const char *ExpectingLogical = "Expecting \".T.\" or \".F.\"";
inline constexpr const char *SyntaxError = "Syntax Error in expression \"%s\"";
inline constexpr const char *VariantMismatch = "Variant types mismatch for compare";
inline constexpr const char *VariantNotSortable = "Variant type cannot be sorted";
// The allowed maximum fills the first %d, the length actually given the second.
inline constexpr const char *SortKeyLength = "Sort key length must be 1-%d bytes, is %d";
inline constexpr const char *SortKeysAfterRetrieval =
    "Cannot add sort keys after beginning retrieval";
inline constexpr const char *InvalidNumeric = "Invalid numeric value in field %s";
inline constexpr const char *NumericTooBig = "numeric value too big in field %s";
inline constexpr const char *FileNotFound = "File %s could not be found";
inline constexpr const char *ReadError = "Error on Read of file %s";
inline constexpr const char *CloseError = "Error in Close of file %s";
inline constexpr const char *RenameError = "Error on Rename of file %s";
inline constexpr const char *AccessDenied = "Access denied to file %s";
inline constexpr const char *CreateError = "Could not create file %s";
// The operation's name fills the first %s and the file the second, as Truncate passes {"Truncate",
// file name}.
inline constexpr const char *FullAccessRequired = "%s requires full access to file %s";
inline constexpr const char *TruncateError = "Error in Truncate of file %s";
inline constexpr const char *UnlockError = "Error in Unlock of file %s";
inline constexpr const char *WriteError = "Error writing to %s";
inline constexpr const char *NoFunction = "There is no function for %s";
// Three place holders in order: what is needed, the argument's number, the function's name.
inline constexpr const char *ArgumentNeeded = "%s needed for Argument %d of %s";
inline constexpr const char *ArgumentMustBe = "Argument for %s must be %s";
inline constexpr const char *TargetMissing = "Target value missing for %s operation";
inline constexpr const char *SidesMismatch = "The two sides of an operation do not match";
inline constexpr const char *ValueInvalid = "A %s value is required but invalid";
inline constexpr const char *NoTable = "A table is not assigned to this object";
inline constexpr const char *FieldListInvalid = "Field list is invalid";
inline constexpr const char *RecordLocked = "Record is locked by another user";
inline constexpr const char *FilterNotBoolean = "Filter expression must return boolean result";
inline constexpr const char *NotBrowseMode = "Dataset is not in browse mode";
inline constexpr const char *NotEditMode = "Dataset not in edit or insert mode";
inline constexpr const char *ReadOnlyDataset = "Cannot modify a read-only dataset";
inline constexpr const char *FileSizeError = "Error getting FileSize for file %s";
inline constexpr const char *FlushError = "Error on Flush for file %s";
inline constexpr const char *CannotLock = "Can not Lock file %s";
}  // namespace qdmsg

// Fills the "%s" and "%d" place holders of a message in order with the
// given texts (numbers are passed already formatted, e.g. std::to_string).
std::string QdFormat(std::string_view message, std::initializer_list<std::string_view> args = {});

// Raises ECorvelError with the filled message.
[[noreturn]] void QdRaise(std::string_view message,
                          std::initializer_list<std::string_view> args = {});

// Engine constants.
inline constexpr int QdLockWaitTotalMs = 5000;
inline constexpr int QdLockRetryMs = 50;
// 5000 / 50 gives 100 attempts; integer division drops any remainder, so a 300 ms retry would give
// 16.
inline constexpr int QdLockAttempts = QdLockWaitTotalMs / QdLockRetryMs;
inline constexpr const char *QdTrueLetters = "TtYyJj";
inline constexpr const char *QdFalseLetters = "FfNn";
inline constexpr unsigned char QdEofMarker = 0x1A;
