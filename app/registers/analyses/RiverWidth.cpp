#include "app/registers/analyses/RiverWidth.h"

#include <cmath>

int MeasuredWidth(const TVyPoint &A, const TVyPoint &B)
{
    // Corners at map coordinates carry rounding in their last digits: a
    // frame 41 m across can measure 40.99999999999. The distance is taken
    // to the micrometre before its decimals are dropped.
    const double d = std::hypot(B.X - A.X, B.Y - A.Y);
    return int(std::trunc(std::nearbyint(d * 1e6) / 1e6));
}

QString WidthVerdict(int Measured, int Planned)
{
    if (Measured == Planned) return QStringLiteral("하폭이 일치합니다");
    if (Measured > Planned) return QStringLiteral("계획 하폭을 초과 하였습니다.");
    return QStringLiteral("계획하폭이 실하폭보다 ") + QString::number(Planned - Measured) +
           QStringLiteral("m 넓습니다.");
}
