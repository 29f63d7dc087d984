// A key filter on an edit box: every typed character goes through Filter,
// which may change it; a character it turns into the null character is
// dropped (the filter tells the user why).
#pragma once

#include <QChar>

#include <functional>

class QLineEdit;

void InstallKeyFilter(QLineEdit &Edit, std::function<void(QChar &Key)> Filter);
