// The official forms of the old river-status register, declared as data,
// one per section: "<별지 제5호 서식(1)>" (가) to "<별지 제5호 서식(11)>"
// (다-8). Each prints the rows of its report query (OldRiverReports.h);
// with none, the form once with empty fields.
#pragma once

#include "framework/ui/reports/VyReportForm.h"

TVyReportForm HaGaForm();   // (1) one line per river stretch
TVyReportForm HaNa1Form();  // (2) the stretch, and a sub-detail line per pair of discharge years
TVyReportForm HaNa2Form();  // (3) one page per row
TVyReportForm HaDa1Form();  // (4)
TVyReportForm HaDa2Form();  // (5)
TVyReportForm HaDa3Form();  // (6)
TVyReportForm HaDa4Form();  // (7)
TVyReportForm HaDa5Form();  // (8)
TVyReportForm HaDa6Form();  // (9)
TVyReportForm HaDa7Form();  // (10) one line per works row of the levee
TVyReportForm HaDa8Form();  // (11)
