// How the analysis windows write their results: lengths and shares as
// fixed-point text with two decimals, areas as whole square metres with
// thousands separators. Independent of the user's locale.
#pragma once

#include <QString>

// "1234.50"; a value that rounds to zero is "0.00".
QString TwoDecimals(double Value);
// "12,345" (rounded half away from zero).
QString WholeArea(double Value);
