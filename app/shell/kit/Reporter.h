// The user interface's reporter: failures in the "Error" box, notices and
// questions in boxes captioned with the program's name. Work windows reach
// it through the context; the framework's lower layers reach it through
// their own reporter hook, which the program points here at start-up.
#pragma once

#include "app/shell/kit/WorkContext.h"

class TBoxReporter : public TUserReporter {
public:
    void Error(const QString &Text) override;
    void Info(const QString &Text) override;
    bool Confirm(const QString &Text) override;
};
