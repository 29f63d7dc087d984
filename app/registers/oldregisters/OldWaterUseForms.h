// The official forms of the old water-use register, declared as data: A3
// landscape, margins 30/20/20/11 mm, one sheet per record of the form's
// query (printed once, empty, when it has none), "작성년월일" with M_DATE
// at the foot.
//   frmQR_SuGa1 "<별지 제6호 서식(1)>" water-use permit (SUGA1), with the
//               labels lblStreamName and lblRiverName the register fills;
//   frmQR_SuGa2 "<별지 제6호 서식(2)>" its works and changes (SUGA2);
//   frmQR_SuNa1 "<별지 제6호 서식(3)." dam and reservoir (SUNA1), with the
//               same two labels;
//   frmQR_SuNa2 "<별지 제6호 서식(4)." its equipment and changes (SUNA2).
#pragma once

#include "framework/ui/reports/VyReportForm.h"

TVyReportForm SuGa1Form();
TVyReportForm SuGa2Form();
TVyReportForm SuNa1Form();
TVyReportForm SuNa2Form();
