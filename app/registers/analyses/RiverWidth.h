// The river width check's measurement: the width between the two picked
// corners, cut to whole metres, and its verdict against the planned width.
#pragma once

#include <QString>

#include "framework/model/core/VyTypes.h"

// The distance between the corners, decimals dropped.
int MeasuredWidth(const TVyPoint &A, const TVyPoint &B);
// "하폭이 일치합니다", "계획 하폭을 초과 하였습니다." or
// "계획하폭이 실하폭보다 Nm 넓습니다.".
QString WidthVerdict(int Measured, int Planned);
