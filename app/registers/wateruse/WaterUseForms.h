// The official forms of the water-use register, declared as data: the dam
// and estuary barrage sheet ("[별지 제10호 서식]") and the water-use facility
// sheet ("[별지 제9호 서식]"); one sheet per row of the form's query.
#pragma once

#include "framework/ui/reports/VyReportForm.h"

TVyReportForm DamForm();
TVyReportForm UseForm();
