/*
 * Computes the freeboard of both banks at one station and turns each into a verdict text.
 * CheckFreeboard raises the flood level by the increment, subtracts that check level from each
 * recorded bank height, takes the criterion from FreeboardCriterion and classifies each freeboard
 * with FreeboardResult. A missing level or bank leaves that freeboard empty.
 */
#include "app/registers/analyses/Freeboard.h"

#include "app/registers/analyses/ResultText.h"
#include "app/registers/analyses/StationColouring.h"

double FreeboardCriterion(double Q)
{
    // Each band is half-open: Q = 199.9 gives 0.6, Q = 200 gives 0.8, and anything from 10000 up
    // gives 2.0.
    if (Q < 200) return 0.6;
    if (Q < 500) return 0.8;
    if (Q < 2000) return 1.0;
    if (Q < 5000) return 1.2;
    if (Q < 10000) return 1.5;
    return 2.0;
}

QString FreeboardResult(std::optional<double> Freeboard, double Criterion)
{
    if (!Freeboard) return QString::fromUtf8(SNoData);
    // Compared as shown (two decimals), so the verdict agrees with the text.
    const double f = TwoDecimals(*Freeboard).toDouble();
    if (f < 0) return QString::fromUtf8(SOverflowRisk);
    if (f < Criterion) return QString::fromUtf8(SFreeboardShort);
    return QString::fromUtf8(SFreeboardEnough);
}

QString TFreeboardRow::LeftText() const
{
    return Left ? TwoDecimals(*Left) : QString();
}

QString TFreeboardRow::RightText() const
{
    return Right ? TwoDecimals(*Right) : QString();
}

TFreeboardRow CheckFreeboard(const TFreeboardInput &In, double Increment)
{
    TFreeboardRow r;
    r.In = In;
    if (In.Level) r.CheckLevel = *In.Level + Increment;
    if (r.CheckLevel && In.LeftBank) r.Left = *In.LeftBank - *r.CheckLevel;
    if (r.CheckLevel && In.RightBank) r.Right = *In.RightBank - *r.CheckLevel;
    // A station without a recorded discharge is checked as Q = 0, so against the smallest
    // criterion, 0.6.
    r.Criterion = FreeboardCriterion(In.Q.value_or(0));
    r.LeftResult = FreeboardResult(r.Left, r.Criterion);
    r.RightResult = FreeboardResult(r.Right, r.Criterion);
    return r;
}
