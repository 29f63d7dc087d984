// Colouring the bank lines around survey stations on the scratch layer
// SELTEMPLINE: the half of each bank-line piece next to a station, with
// the station's result text in the layer's field "COLOR", drawn in the
// colour of that result. The flood-level and river-width windows share it.
#pragma once

#include <QString>

#include "framework/model/core/VyTypes.h"

class TMapLinks;
class TVyEntity;
class TVyVector;

inline constexpr const char *SBankPiecesMissing =
    "선택하신 측점내에 하천경계선이 일부 존재하지 않습니다";

// The results a bank can have and their pen colours (Windows colour values).
inline constexpr const char *SFreeboardShort = "여유고부족";
inline constexpr const char *SOverflowRisk = "범람우려";
inline constexpr const char *SFreeboardEnough = "여유고충분";
// The colour of a result text ($FF0000 for any other text).
TColor ResultColour(const QString &Result);

// Colours the bank lines around station N of the river: the pieces of the
// intervals N (before the station) and N + 1 (after it) on both banks of
// STV030, each cut to its half at the station and added to SELTEMPLINE
// with the left or right result. False, with the message in Message when
// it is one for the user, when the layer, its fields or one of the four
// pieces is missing or a piece does not read.
bool ColorStation(TMapLinks &Links, int N, const QString &LeftResult, const QString &RightResult,
                  const QString &River, QString &Message);

// Adds the half of Piece at its first (AtFirst) or last vertex to
// SELTEMPLINE (created with the text field "COLOR" when missing) with the
// pen width of 2 screen pixels and COLOR = LeftResult for an "E02" piece,
// else RightResult. False when the layer cannot be made.
bool CopyHalfPiece(TMapLinks &Links, const TVyEntity &Piece, const QString &BankCode, bool AtFirst,
                   const QString &LeftResult, const QString &RightResult);

// The half of a line at one end: the vertices from that end to the point at
// half the line's length.
TVyPointArray HalfLine(const TVyVector &Points, bool AtFirst);

// Sets the pen colour of every entity of the layer from its field's text,
// makes the layer visible, selectable and unlocked, fits the view to it and
// repaints. Nothing when the layer or the field is missing.
void RecolourResultLines(TMapLinks &Links, const QString &LayerName, const QString &FieldName);
