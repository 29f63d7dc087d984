// The report forms' own queries and the print jobs of the river-status
// register: which form a page prints, its query with the request's
// values, and the labels the register fills.
#pragma once

#include <optional>

#include "app/registers/common/FormPrint.h"
#include "app/shell/kit/PageDecl.h"

// What the register fills besides the query's values: the levee page's
// date value and the open map's name.
struct TRiverStatusLabels {
    QString Date;
    QString MapName;
};

// The job of a print request (none for a form this register does not have).
std::optional<TFormJob> RiverStatusJob(const TPrintRequest &Request,
                                       const TRiverStatusLabels &Labels);
