// The cadastral overlay: the parcels of the cadastral layer that an area
// meets, each with its whole area, the area of its part inside the area
// and the share, and the totals. The grid's texts are formed here too, so
// the window only shows them.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TVyBaseGIS;
class TVyEntity;

struct TOverlayRow {
    QString Parcel;  // the parcel text ("산12-3")
    double Whole = 0;
    double Part = 0;
    int32_t Recno = 0;  // the parcel's record number in the cadastral layer
};

struct TOverlayResult {
    std::vector<TOverlayRow> Rows;
    double TotalWhole = 0;
    double TotalPart = 0;
    int Skipped = 0;  // parcels that could not be measured
    QString Error;    // the error that ended the walk early (rows before it stay)
};

// The parcel text: the main number without leading zeros, "-" and the sub
// number without leading zeros when it is there and not 0, "산" in front
// for a mountain parcel (SAN_CODE "M01"); empty without a main number.
QString ParcelText(const QString &MainNumber, const QString &SubNumber, const QString &SanCode);

// Walks the parcels of ParcelLayer that meet Area in record order. A
// parcel that cannot be read, or whose whole or part area is not a finite
// number, is skipped. A parcel or area the intersection refuses (not
// closed, several parts) ends the walk with its error in Error. Progress
// is told (parcels done, parcels met) after each parcel. Raises EVyError
// for a missing layer.
TOverlayResult ComputeOverlay(TVyBaseGIS &Map, TVyEntity &Area, const QString &ParcelLayer,
                              const std::function<void(int, int)> &Progress = {});

// The area of the part of Shape inside Area, through the map's polygon
// intersection (which raises for a shape or area it refuses). A large
// single-part area is first cut down to a box a little larger than Shape,
// which leaves the part the same and spares the intersection the area's
// far vertices. NaN when the intersection yields nothing.
double AreaInside(TVyBaseGIS &Map, TVyEntity &Shape, TVyEntity &Area);

// Rounded to the nearest whole number, halves to even.
double RoundHalfEven(double Value);

// A whole number of square metres as the grid shows it: rounded to the
// nearest whole number (halves to even), thousands grouped with ",", and
// nothing for 0.
QString AreaText(double Value);
// The share Part / Whole in percent, rounded likewise; 0 when Whole is 0.
QString ShareText(double Part, double Whole);

// The grid's rows after the header: one per measured parcel (text, whole,
// part, share), then the total row "합계" whenever a parcel was measured,
// even when the last one of the walk was skipped; with no parcel measured,
// or a walk ended by an error, one empty row and no total.
std::vector<QStringList> OverlayGridRows(const TOverlayResult &Result);
