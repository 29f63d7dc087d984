// The location texts of the register queries, as Jet SQL expressions over a
// register row and one DONG row: the area (the district's four names and
// the row's own area text), the parcel number (a blank, the main number,
// "-" and the sub-number unless it is null) and the survey station (a
// blank, "(NO." main, "+" sub under a condition of the query's own, ")").
#pragma once

#include <QString>

// The area: the four names of DONG and the row's area text, joined by
// single blanks and trimmed (Blanks), or joined as they stand and trimmed.
QString AreaSql(const QString &Dong, const QString &Row, const QString &Sub, bool Blanks = true);
// " " main ("-" sub unless the sub-number is null).
QString ParcelSql(const QString &Row, const QString &Main, const QString &Sub);
// " (NO." main ("+" sub when Condition holds) ")".
QString StationSql(const QString &Row, const QString &Main, const QString &Sub,
                   const QString &Condition);
// Conditions of the station's "+" part.
QString NotNullSql(const QString &Field);   // the field is not null
QString NotBlankSql(const QString &Field);  // Trim(field & ' ') is not empty

// The common cases: the start ("_S") or end ("_E") of a register row,
// area, parcel and (unless the condition is empty) station, e.g. Place("H",
// "A", 'S', {}) for DCODE_S_S, JIBUN_S1/S2 without a station.
QString PlaceSql(const QString &Row, const QString &Dong, QChar End,
                 const QString &StationCondition, bool Blanks = true);
