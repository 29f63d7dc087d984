// The old water-use register "수리대장조서 조회" declared as data: the
// water-use permit page (SUGA1 with its detail SUGA2) and the dam and
// reservoir page (SUNA1 with its detail SUNA2), their grids with the hidden
// keys R_STREAM, F_CODE, S_CODE and the river's display name "하천명", the
// edits, the map layers and the first report form of each page (the second
// form takes the same parameters).
#pragma once

#include <QString>

#include "app/shell/kit/PageDecl.h"

inline const QString kSuGaPage = QStringLiteral("TabSuGa1");
inline const QString kSuNaPage = QStringLiteral("TabSuNa1");

inline const QString kSuGa1Form = QStringLiteral("TfrmQR_SuGa1");
inline const QString kSuGa2Form = QStringLiteral("TfrmQR_SuGa2");
inline const QString kSuNa1Form = QStringLiteral("TfrmQR_SuNa1");
inline const QString kSuNa2Form = QStringLiteral("TfrmQR_SuNa2");

TRegisterDecl OldWaterUseRegister();
