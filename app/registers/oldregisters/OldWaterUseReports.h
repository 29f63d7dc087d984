// The print jobs of the old water-use register: each form's query (every
// column of its table for the printed river, with the kind and serial
// compared with LIKE so that "%" prints every record of the river), the
// river's display name as the look-up field "하천명", and on the first forms
// the labels of the river system and the map.
#pragma once

#include <optional>

#include "app/registers/riverstatus/FormPrint.h"
#include "app/shell/kit/PageDecl.h"

struct TOldWaterUseLabels {
    QString StreamName;  // lblStreamName: the river system
    QString RiverName;   // lblRiverName: the open map's name
};

// The job of a print request (none for a form this register does not have).
std::optional<TFormJob> OldWaterUseJob(const TPrintRequest &Request, const TOldWaterUseLabels &Labels);
