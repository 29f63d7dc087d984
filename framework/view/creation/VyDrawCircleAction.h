// TDrawCircleAction ("CIRCLE2P", "CIRCLE3P", "CIRCLECR"): a circle (an
// ellipse with a square box) from two points of a diameter, three points
// on it, or its centre and a point on it. The circle follows the pointer
// once the points before the last are in; the last click stores it.
#pragma once

#include <QString>

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyEllipse;

// "Radius = r; Area = a; Perimeter = p", each with decimals decimals in
// the user's number format.
QString RadiusStatusText(double radius, double area, double perimeter, int decimals);

class TDrawCircleAction : public TVyAction {
public:
    enum TKind { ckTwoPoints, ckThreePoints, ckCentreRadius };

    TDrawCircleAction(TVyCmdLine *cmdLine, int kind);
    ~TDrawCircleAction() override;

    int Kind() const { return kind_; }
    int Count() const { return count_; }
    TVyEllipse *Circle() const { return circle_.get(); }

private:
    int LastIndex() const { return kind_ == ckThreePoints ? 2 : 1; }
    QString Prompt() const;
    void Place(const TVyPoint &p);
    // The circle from the construction points; false when three points
    // have two alike (nothing built).
    bool Build();
    void ShowStatus();
    void SetRubberShown(bool shown);

    std::unique_ptr<TVyEllipse> circle_;
    TVyPoint points_[3] = {InvalidPoint, InvalidPoint, InvalidPoint};
    int count_ = 0;
    int kind_ = ckTwoPoints;
    double radius_ = 0;
    bool rubberShown_ = false;
};
