// The freeboard check of one survey station: how far each bank stands
// above the design flood level, against a criterion that grows with the
// planned flood discharge. A bank whose height (or a station whose flood
// level) is not recorded cannot be checked: its result is SNoData, never
// a verdict.
#pragma once

#include <QString>

#include <optional>

inline constexpr const char *SNoData = "자료없음";

// The freeboard criterion (m) of a planned flood discharge Q.
double FreeboardCriterion(double Q);
// "범람우려" below 0, "여유고부족" below the criterion, else "여유고충분";
// SNoData without a freeboard.
QString FreeboardResult(std::optional<double> Freeboard, double Criterion);

struct TFreeboardInput {
    QString Station;                            // BON
    std::optional<double> Distance;             // L_DIST
    std::optional<double> Q;                    // C_FLOOD
    std::optional<double> PlanLevel;            // C_EL
    std::optional<double> LeftBank, RightBank;  // L_BANK_H, R_BANK_H
    std::optional<double> Level;                // the chosen return period's flood level
};

struct TFreeboardRow {
    TFreeboardInput In;
    std::optional<double> CheckLevel;   // Level + increment
    std::optional<double> Left, Right;  // bank height - CheckLevel
    double Criterion = 0;
    QString LeftResult, RightResult;
    // Freeboards as text with two decimals (empty when unknown).
    QString LeftText() const;
    QString RightText() const;
};

TFreeboardRow CheckFreeboard(const TFreeboardInput &In, double Increment);
