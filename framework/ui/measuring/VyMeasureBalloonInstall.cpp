/*
 * Registers a factory so that every measure balloon is a TBalloonOverView, an information balloon
 * with an arrow at its top left that wraps a TBalloonControl. Each refresh replaces its lines and
 * target control. MeasureBalloonControl reaches that inner control through a dynamic_cast, and
 * gives null for any other balloon class.
 */
#include "framework/ui/measuring/VyMeasureBalloonInstall.h"

#include <QStringList>

#include "framework/ui/controls/VyBalloon.h"
#include "framework/view/measuring/VyMeasureBalloon.h"

namespace {

class TBalloonOverView : public TVyMeasureBalloon {
public:
    TBalloonOverView()
    {
        control_.Title = QStringLiteral("측정");
        control_.BalloonType = blnInfo;
        control_.Position = blnArrowTopLeft;
    }
    void RefreshAtControl(QWidget *control, const QString &text) override
    {
        // Each CRLF-separated part of the text becomes one balloon line.
        control_.Text = text.split(QStringLiteral("\r\n"));
        control_.Control = control;
        control_.RefreshInsideControl();
    }
    TBalloonControl &Control() { return control_; }

private:
    TBalloonControl control_;
};

}  // namespace

void InstallMeasureBalloon()
{
    SetMeasureBalloonFactory([]() -> std::unique_ptr<TVyMeasureBalloon> {
        return std::make_unique<TBalloonOverView>();
    });
}

TBalloonControl *MeasureBalloonControl(TVyMeasureBalloon *balloon)
{
    auto *b = dynamic_cast<TBalloonOverView *>(balloon);
    return b ? &b->Control() : nullptr;
}
