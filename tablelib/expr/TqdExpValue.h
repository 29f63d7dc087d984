#pragma once
// The values that xBase expressions compute: a result type code and a
// dynamically typed value (text bytes, number, logical, or nothing).
#include <string>
#include <string_view>

// Result type codes of expression values. Codes 4 to 7 form the numeric
// group: their values mix freely in operations and argument checks.
enum TqdExpType : int {
    etUnknown = 0,
    etEmpty = 1,  // a missing argument
    etAny = 2,    // only as an expected argument type
    etText = 3,
    etNumber = 4,
    etInteger = 5,
    etDate = 6,  // Julian day number as a double; TqdExpBlankDate is the blank date
    etDateTime = 7,
    etBoolean = 8,
    etMemo = 9,
    etPointer = 10,
};

// The blank date of expressions (a blank date field reads as Julian day 0,
// which counts as blank too).
inline constexpr double TqdExpBlankDate = 1e100;

// Name of a type code as messages show it ("Text", "Number", ...).
const char *TqdExpTypeName(int type);
inline bool TqdExpIsNumeric(int type)
{
    return type >= etNumber && type <= etDateTime;
}
// True for a date value that stands for the blank date (0, below 0 or 1e100).
bool TqdExpIsBlankDate(double value);

class TqdExpValue {
public:
    enum class Kind { Nothing, Text, Number, Logical };

    Kind GetKind() const { return m_kind; }
    bool HasValue() const { return m_kind != Kind::Nothing; }
    bool IsText() const { return m_kind == Kind::Text; }
    bool IsNumber() const { return m_kind == Kind::Number; }
    bool IsLogical() const { return m_kind == Kind::Logical; }

    void Clear();
    void SetText(std::string text);
    void SetNumber(double value);
    void SetLogical(bool value);

    const std::string &Text() const { return m_text; }  // empty unless a text
    std::string &MutableText() { return m_text; }
    double Number() const { return m_number; }
    bool Logical() const { return m_logical; }

    // The value's own text form: numbers in the shortest general form with
    // up to 15 significant digits ("12.5", "1E20"), logicals "True"/"False",
    // nothing as empty text.
    std::string AsText() const;
    // Texts read as locale-free decimal numbers (0 when they are none).
    double AsNumber() const;
    bool AsLogical() const;

private:
    Kind m_kind = Kind::Nothing;
    std::string m_text;
    double m_number = 0;
    bool m_logical = false;
};

// The general text form of a number used by TqdExpValue::AsText.
std::string TqdExpNumberText(double value);
