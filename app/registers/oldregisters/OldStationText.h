// The station texts of the old registers, as Jet SQL expressions over one
// row: a point name P and the station numbers N1 (main) and N2 (sub).
//
//   OldStationSql("A.P", "A.N1", "A.N2")          -> 대교(NO.12+40), 대교(NO.12)
//   OldStationSql(..., "번지선")                   -> 대교번지선(NO.12+40)
//   OldStationSql(..., {}, "번지내")               -> 대교(NO.12+40)번지내
//   OldStationSql(..., {}, {}, TNumberText::AsConverted)
//                                                  -> 대교(NO. 12+40)
//   OldStationNumberSql("A.N1", "A.N2")           -> 12+40, 12
//
// The point name and the numbers are trimmed; the "+" part is left out
// when N2 is null. A number "as converted" keeps the blank that the number
// conversion puts before a number that is not negative. A null N1 gives
// nothing between "(NO." and the "+" part.
#pragma once

#include <QString>

enum class TNumberText {
    Trimmed,      // "12"
    AsConverted,  // " 12" (a negative number: "-12")
};

// The number text of one station number column.
QString OldNumberSql(const QString &Number, TNumberText Text = TNumberText::Trimmed);

// trimmed P, Between, "(NO.", N1, ["+" N2], ")", After.
QString OldStationSql(const QString &Point, const QString &No1, const QString &No2,
                      const QString &Between = {}, const QString &After = {},
                      TNumberText No1Text = TNumberText::Trimmed);

// The trimmed N1, then "+" and the trimmed N2 unless N2 is null.
QString OldStationNumberSql(const QString &No1, const QString &No2);
