// Moves the main map to a river picked by name: the river-system code of
// the name (the first five characters of its INDEX_HACODE code) selects
// the river's centre-line pieces on layer STV027, whose codes begin with
// it, and the view zooms to them.
#pragma once

#include <QString>

struct TWorkContext;

inline constexpr const char *SNoMapOrFailure =
    "지도가 열려있지 않거나 다른 장애가 발생한것 같습니다..확인하십시요..";
inline constexpr const char *SNoSuchRiver = "해당 하천이 없습니다.";

// The five-character river-system code of a river name; empty when the
// name has no row or no map database is open. Raises what the map database
// raises (a table that cannot be read).
QString RiverSystemCode(TWorkContext &Context, const QString &RiverName);
// True when the view moved; otherwise a box titled "경고" has told why, or
// the "Error" box the failure of the map database or the layer.
bool GoToRiver(TWorkContext &Context, const QString &RiverName);
