// The balloon over the view in which the measure action shows the area and
// length measured. The balloon control belongs to the user interface, so
// the view only knows this interface; the user interface installs the
// factory (InstallMeasureBalloon), and without one nothing is shown.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

class TVyMeasureBalloon {
public:
    virtual ~TVyMeasureBalloon() = default;
    // Shows the text at the control, or updates the balloon shown there.
    virtual void RefreshAtControl(QWidget *control, const QString &text) = 0;
};

using TVyMeasureBalloonFactory = std::function<std::unique_ptr<TVyMeasureBalloon>()>;
void SetMeasureBalloonFactory(TVyMeasureBalloonFactory factory);
// A new balloon, or null when no factory is installed.
std::unique_ptr<TVyMeasureBalloon> MakeMeasureBalloon();
