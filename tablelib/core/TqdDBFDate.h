#pragma once
// Dates of the engine: signed 32-bit Julian day numbers (0 = blank date;
// 2 444 240 = 1 January 1980), the stored "yyyymmdd" form and the display
// form built from the short date format.
#include <cstdint>
#include <string>
#include <string_view>

struct TqdYMD {
    int year = 0;
    int month = 0;
    int day = 0;
};

class TqdDBFDate {
public:
    TqdDBFDate() { updateDisplayFormat(); }

    // Julian day of the platform's day 0 (30 December 1899).
    static constexpr int32_t PlatformOffset = 2415019;
    static constexpr int32_t Jan1st1980 = 2444240;

    TqdYMD JulianToDate(int32_t j) const;
    // Julian day of a calendar date; the date must be valid.
    static int32_t DateToJulian(int year, int month, int day);
    static bool IsValidDate(int year, int month, int day);

    int32_t Today() const;
    int DayOfWeek(int32_t j) const;  // 1 Sunday .. 7 Saturday; 0 when j <= 0
    std::string DTOS(int32_t j) const;
    std::string DTOC(int32_t j) const;
    // Raises EqdConvertError for a text that does not read as a date.
    int32_t CTOD(std::string_view text) const;

    // The user's short date format (letters y, M, d; any other character is
    // a separator). The default is the Korean "yyyy-MM-dd".
    void SetShortDateFormat(std::string format)
    {
        m_shortFormat = std::move(format);
        updateDisplayFormat();
    }
    const std::string &ShortDateFormat() const { return m_shortFormat; }
    void SetCentury(bool on)
    {
        m_century = on;
        updateDisplayFormat();
    }
    bool Century() const { return m_century; }

    // The display format that DTOC uses: upper-cased, with a four-letter year
    // when the century flag is on. Made when the format or the flag is set,
    // not on every conversion.
    const std::string &DisplayFormat() const { return m_displayFormat; }

private:
    void updateDisplayFormat();

    std::string m_shortFormat = "yyyy-MM-dd";
    bool m_century = true;
    std::string m_displayFormat;
};

// The library's one converter.
TqdDBFDate &QdDate();
