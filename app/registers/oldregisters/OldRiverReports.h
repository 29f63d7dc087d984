// The print jobs of the old river-status register: for a print request of
// one of its pages, the section's official form, the form's own query with
// the request's values (and, for 나-1, the discharge years paired two to a
// line), the river-system label "lblStreamName" (R_SYSTEM of the printed
// river), the river-name label "lblRiverName" (the open map's name), and
// the preview's zoom.
#pragma once

#include <QString>

#include <optional>

#include "app/registers/common/FormPrint.h"
#include "app/shell/kit/PageDecl.h"

struct TOldFormJob {
    TFormJob Job;
    double Zoom = 0.8;
};

// The job of a print request (none for a form this register does not have).
std::optional<TOldFormJob> OldRiverStatusJob(const TPrintRequest &Request, const QString &MapName);

// Lays the form out and previews it modally at the job's zoom; returns when
// the preview has closed. Raises EVyDatabaseError.
void PreviewOldFormJob(TOldFormJob Job, TDModule &Data, QWidget *Parent);
