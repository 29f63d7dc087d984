// The print jobs of the old water-use register: each form's query (every
// column of its table for the printed river, with the kind and serial
// compared with LIKE so that "%" prints every record of the river), the
// river system and display name as the look-up fields "수계명" and "하천명",
// and on the first forms the labels lblStreamName (the river system of the
// first record) and lblRiverName (the open map's name). Previewed at 80 %.
#pragma once

#include <optional>

#include "app/registers/oldregisters/OldRiverReports.h"
#include "app/shell/kit/PageDecl.h"

// The job of a print request (none for a form this register does not have).
std::optional<TOldFormJob> OldWaterUseJob(const TPrintRequest &Request, const QString &MapName);
