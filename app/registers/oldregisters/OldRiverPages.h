// The old river-status register "하천현황대장조서 조회" declared as data:
// its eleven sections (가, 나-1, 나-2, 다-1 to 다-8), one table each, one page
// per section with the section's query, its grid (the keys R_STREAM,
// F_CODE, S_CODE as hidden columns after the visible ones), the edits of
// the current row, the detail rows of 나-1, 다-7 and 다-8, the map object a
// row is found with, and the official form it prints on.
#pragma once

#include <QString>

#include "app/shell/kit/PageDecl.h"

// The sections in their order of pages.
enum class TOldSection { Ga, Na1, Na2, Da1, Da2, Da3, Da4, Da5, Da6, Da7, Da8 };
inline constexpr int kOldSectionCount = 11;

TRegisterDecl OldRiverStatusRegister();

// A section's table with its station texts (every column, and the texts
// under their own names), shared by the pages and the forms.
QString OldSectionSelectSql(TOldSection Section);
