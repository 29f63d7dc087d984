// The address texts of the facility searches, as Jet SQL expressions over
// a facility row and one DONG row: the district's names with the row's
// sub-code, the parcel number (main, then "-" and the sub-number when
// present) and the survey station "(NO." main "+" sub ")".
#pragma once

#include <QString>

struct TAddressFields {
    QString Row;               // alias of the facility table
    QString Dong;              // alias of the DONG row
    QString Sub;               // district sub-code field, e.g. "DCODE_S_S"
    QString Jibun1;            // parcel main number
    QString Jibun2;            // parcel sub-number
    QString St1;               // station main number
    QString St2;               // station plus (metres)
    bool TrimDistrict = true;  // trim the names with the sub-code
    bool TrimJibun2 = false;   // test the parcel sub-number after trimming
};

// The expression of one address text ("기점" or "종점").
QString AddressSql(const TAddressFields &F);
// The DONG names and the sub-code separated by single blanks, trimmed.
QString PlaceSql(const QString &Row, const QString &Dong, const QString &Sub);
// The start ("기점": DCODE_S_S, JIBUN_S1/2, ST_S1/2) and end ("종점":
// DCODE_E_S, JIBUN_E1/2, ST_E1/2) of a facility row.
TAddressFields StartAddress(const QString &Row, const QString &Dong);
TAddressFields EndAddress(const QString &Row, const QString &Dong);
