// TMeasuresAction ("MEASURES"): the user clicks the points of a line; the
// status line shows the angle, DX, DY, area and length of the segment
// following the pointer, and after every click the area and length of the
// line entered are reported in a balloon over the view and through the
// command line's OnMeasureInfo. Enter, Esc or a right click end it; undo
// takes back the last point.
#pragma once

#include <QString>

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyMeasureBalloon;
class TVyRubberShape;

// The balloon's text: "면적 = <area> ㎡\r\n거리 = <length> <units>", the
// numbers with decimals decimals in the user's number format.
QString MeasureBalloonText(double area, double perimeter, int decimals, const QString &units);

class TMeasuresAction : public TVyAction {
public:
    explicit TMeasuresAction(TVyCmdLine *cmdLine);
    ~TMeasuresAction() override;

    int Count() const { return count_; }
    TVyRubberShape &Rubber() const { return *rubber_; }
    TVyMeasureBalloon *Balloon() const { return balloon_.get(); }
    // The last text given to the balloon (empty before the first report or
    // when the command line hides the balloon).
    const QString &BalloonText() const { return balloonText_; }

private:
    void ShowSegmentMeasures();
    void MeasureReport();
    void End();

    std::unique_ptr<TVyRubberShape> rubber_;
    std::unique_ptr<TVyMeasureBalloon> balloon_;
    QString balloonText_;
    int count_ = 0;
};
