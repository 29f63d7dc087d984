// The report forms' own queries and the print jobs of the water-use
// register.
#pragma once

#include <optional>

#include "app/registers/common/FormPrint.h"
#include "app/shell/kit/PageDecl.h"

// The job of a print request with the sheet's date (none for a form this
// register does not have).
std::optional<TFormJob> WaterUseJob(const TPrintRequest &Request, const QString &Date);

// The dam form's and the facility form's queries.
QString DamFormSql();
QString UseFormSql();
