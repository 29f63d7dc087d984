#pragma once
// A typed value: the carrier of index keys, sort keys and expression values,
// with the engine's comparison rule.
#include <cstdint>
#include <string>
#include <string_view>

enum class TqdVarType : uint8_t { None = 0, Text = 1, Float = 2, Date = 3, Logical = 4, Raw = 5 };

class TqdVariant {
public:
    TqdVariant() = default;
    explicit TqdVariant(uint16_t capacity) { m_data.reserve(capacity); }

    TqdVarType Type() const { return m_type; }
    void SetType(TqdVarType t) { m_type = t; }
    size_t Length() const { return m_data.size(); }
    const char *Data() const { return m_data.data(); }
    std::string_view Bytes() const { return m_data; }
    bool IsEmpty() const { return m_data.empty(); }

    void Assign(const TqdVariant &other) { *this = other; }
    void Clear();
    // Sets the length in use; new bytes are zero.
    void SetLength(size_t n) { m_data.resize(n, '\0'); }

    void SetText(std::string_view text);
    void SetFloat(double x);
    void SetDate(int32_t julian);
    void SetLogical(bool b);
    void SetRaw(std::string_view bytes);
    void AppendRaw(std::string_view bytes);

    void UpperCase();
    void PadBlanks(size_t n);
    void CutBlanks();

    std::string AsText() const;
    double AsFloat() const;    // raises EqdConvertError for a text that is no number
    int32_t AsJulian() const;  // raises EqdConvertError for a text that is no date
    bool AsBoolean() const;

    // -1, 0 or 1. matched receives the number of bytes compared for texts.
    // table: optional 256-byte collation table for texts. prefixResult: the
    // result when self is a proper prefix of other (texts).
    int Compare(const TqdVariant *other, int &matched, const unsigned char *table = nullptr,
                int prefixResult = -1) const;
    // As Compare, but a float self takes part in the type test as raw bytes.
    int CompareKey(const TqdVariant *other, int &matched, const unsigned char *table = nullptr,
                   int prefixResult = -1) const;

private:
    int compareAs(TqdVarType selfType, const TqdVariant *other, int &matched,
                  const unsigned char *table, int prefixResult) const;

    std::string m_data;
    TqdVarType m_type = TqdVarType::None;
};
