/*
 * Tests TqdDBFDate's conversions between day numbers and text. DTOS and CTOD handle the stored
 * eight-digit form, and DTOC gives the display form set by SetShortDateFormat and SetCentury.
 * DayOfWeek and JulianToDate are checked as well. Day number 0 is the blank date in every
 * direction. Eight digits that name no real day read as a fixed day number, while unreadable
 * display text throws EqdConvertError.
 */
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/TqdDBFDate.h"

#include <gtest/gtest.h>

namespace {

struct DateFixture : ::testing::Test {
    TqdDBFDate date;
};

TEST_F(DateFixture, BlankDates)
{
    // Day 0 is written as eight blanks in the stored form and ten in the default display form.
    // Blank or all-zero text reads back as 0.
    EXPECT_EQ(date.DTOS(0), "        ");
    EXPECT_EQ(date.CTOD("        "), 0);
    EXPECT_EQ(date.CTOD("00000000"), 0);
    EXPECT_EQ(date.CTOD(""), 0);
    EXPECT_EQ(date.DTOC(0), std::string(10, ' '));
}

TEST_F(DateFixture, StoredFormRoundTrips)
{
    EXPECT_EQ(date.CTOD("19800101"), 2444240);
    EXPECT_EQ(date.DTOS(2444240), "19800101");
    // Day numbers run on without gaps across the leap day: 29 February 2000 is one after the 28th
    // and one before 1 March.
    EXPECT_EQ(date.CTOD("20000229"), date.CTOD("20000228") + 1);
    EXPECT_EQ(date.DTOS(date.CTOD("20000301") - 1), "20000229");
    EXPECT_EQ(date.CTOD("18991230"), TqdDBFDate::PlatformOffset);
    EXPECT_EQ(date.DTOS(date.CTOD("00010101")), "00010101");
}

TEST_F(DateFixture, InvalidEightDigitsGivePlatformDayZero)
{
    // An impossible month or a 29 February in a non-leap year does not throw; it gives the
    // platform's day zero.
    EXPECT_EQ(date.CTOD("19801301"), 2415019);
    EXPECT_EQ(date.CTOD("19810229"), 2415019);
}

TEST_F(DateFixture, DisplayFormatGetsCentury)
{
    // While the century setting is on, a two-digit year in the short format is widened to four
    // digits. With it off, the year has two digits, and the blank date shrinks to eight blanks to
    // match the display width.
    date.SetShortDateFormat("yy-MM-dd");
    EXPECT_EQ(date.DisplayFormat(), "YYYY-MM-DD");
    EXPECT_EQ(date.DTOC(2444240), "1980-01-01");
    date.SetCentury(false);
    EXPECT_EQ(date.DTOC(2444240), "80-01-01");
    EXPECT_EQ(date.DTOC(0), "        ");
}

TEST_F(DateFixture, ShortFormatReadsBack)
{
    struct Case {
        const char *format;
        const char *text;
        const char *stored;
    };
    const Case cases[] = {
        {"yyyy-MM-dd", "1980-01-01", "19800101"}, {"yyyy-MM-dd", "2024-2-29 ", "20240229"},
        {"MM/dd/yyyy", "12/31/1999", "19991231"}, {"dd.MM.yyyy", "31.12.1999", "19991231"},
        {"yyyy/MM/dd", "2010/07/04", "20100704"},
    };
    for (const Case &c : cases) {
        date.SetShortDateFormat(c.format);
        EXPECT_EQ(date.DTOS(date.CTOD(c.text)), c.stored) << c.format << " " << c.text;
        // Stored form to day number, then to display text and back, must land on the same day.
        EXPECT_EQ(date.CTOD(date.DTOC(date.CTOD(c.stored))), date.CTOD(c.stored));
    }
}

TEST_F(DateFixture, UnreadableTextRaisesConversionError)
{
    for (const char *bad : {"abc", "2024-13-01", "2024-02-30", "1-2-3-4", "--"})
        EXPECT_THROW(date.CTOD(bad), EqdConvertError) << bad;
}

TEST_F(DateFixture, DayOfWeek)
{
    EXPECT_EQ(date.DayOfWeek(0), 0);
    // The week counts from Sunday as 1, so Tuesday is 3.
    EXPECT_EQ(date.DayOfWeek(2444240), 3);                // 1 January 1980 was a Tuesday
    EXPECT_EQ(date.DayOfWeek(date.CTOD("20261213")), 1);  // a Sunday
}

TEST_F(DateFixture, JulianToDate)
{
    // Day 2444240 is 1 January 1980, and 59 days later is 29 February of that leap year.
    const TqdYMD d = date.JulianToDate(2444240 + 59);
    EXPECT_EQ(d.year, 1980);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
}

}  // namespace
