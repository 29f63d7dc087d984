// Bank length measurement: the river's centre line (STV027) and its two
// bank lines (STV030, "E02" left, "E03" right) are stored one piece per
// station interval, interval k running from station k - 1 to station k
// (the records' ST_BON). A levee's or revetment's length on a bank is the
// part of the bank-line pieces that it covers inside a station range; a
// partial interval at either end counts in proportion to the centre line.
//
// Lengths are the pieces' own geometry, each piece counted once; nothing is
// rounded here (the windows show two decimals). Nothing here shows a box:
// a failure answers false and leaves its text in Message.
#pragma once

#include <QString>

#include <map>

class TVyGIS;

// The station pieces of one river: the summed length of the centre-line
// and bank-line pieces of every interval.
struct TStationPieces {
    std::map<int, double> Centre, Left, Right;
    bool CentreRead = false;  // STV027 was there and read
    bool BanksRead = false;   // STV030 was there, with its fields, and read

    // Sums over the intervals From..To inclusive (0 when From > To).
    double CentreLength(int From, int To) const;
    double LeftLength(int From, int To) const;
    double RightLength(int From, int To) const;
};

inline constexpr const char *SNoMapOpen = "지도가 열려 있지 않습니다. 다시 한번 확인 해주세요!!";
inline constexpr const char *SNoEntity = "해당객체가 없습니다";
inline constexpr const char *SSideUnclear =
    "의 좌우안 구분이 명확하지 않습니다. 관리자에게 문의하세요";

// The interval number of a station text (ST_BON): its integer value, -1
// for a text that is not a number.
int StationInterval(const QString &Text);

// Reads the pieces of the river from STV027 and STV030. False (with the
// message, when there is one for the user) when the centre line is missing
// or unreadable, or the bank lines are missing, lack ST_BON or F_CODE, or
// hold a piece that does not read; what was read stays in Pieces.
bool ReadStationPieces(TVyGIS &Map, const QString &River, TStationPieces &Pieces, QString &Message);

// The centre-line length of the intervals From..To of the river (0 with the
// message when the centre line cannot be read).
double SumCenterLength(TVyGIS &Map, int From, int To, const QString &River, QString &Message);
// Adds the left and right bank-line lengths of the intervals From..To;
// false when the bank lines cannot be measured.
bool SumBoundaryLength(TVyGIS &Map, int From, int To, const QString &River, double &Left,
                       double &Right);

// One levee or revetment between two stations (main number and metres
// beyond it; a missing sub number is 0; either end may be the lower one),
// measured inside the station range RangeFrom..RangeTo on the bank of its
// side code ("D01" left, "D02" right, compared without regard to case).
// Another side code gives 0 on both banks and SideMessage = Name +
// SSideUnclear. False when the bank lines were not read.
bool CalcBankLength(const TStationPieces &Pieces, int StartMain, double StartSub, int EndMain,
                    double EndSub, int RangeFrom, int RangeTo, const QString &SideCode,
                    const QString &Name, double &Left, double &Right, QString &SideMessage);
