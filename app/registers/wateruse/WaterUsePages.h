// The water-use register declared as data: the dam and estuary-barrage page
// (with its reservoir and auxiliary facilities) and the water-use facility
// page (with its change records), their queries, grids, edits, filters,
// map layers and report forms.
#pragma once

#include <QString>

#include "app/shell/kit/PageDecl.h"

inline const QString kDamPage = QStringLiteral("tabshtDam");
inline const QString kUsePage = QStringLiteral("tabshtUse");

TRegisterDecl WaterUseRegister();

// The dam query's selection with its area joins (the register's, or the
// form's with the stations apart and Extra columns after the dam's), and
// the facility query's columns; the facility form adds its change rows.
QString DamSelectSql(bool StationsApart, const QString &Extra = {});
QString UseColumnsSql();
