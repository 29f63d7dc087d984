// TVyHRuler and TVyVRuler: the rulers beside a page view (TVyPreviewBox).
// They show the paper in the view's paper units: major ticks with numbers
// and graded minor ticks, spaced as the view's GetRulerIntervals says, and
// a dotted line that marks the pointer's position over the view, snapped to
// the grid as the view snaps its input.
//
// A ruler hooks its page view's OnMouseMove2D and OnPaint and chains the
// handlers it found there (two rulers on one view chain one after the
// other). A hook holds only a weak reference to its ruler: a destroyed or
// rebound ruler leaves a hook that just calls the handler it chained.
#pragma once

#include <QPointer>
#include <QWidget>

#include "framework/model/core/VyTypes.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/view/layout/VyPreviewBox.h"

class QPainter;

class TVyRuler : public QWidget {
public:
    ~TVyRuler() override;

    TVyPreviewBox *PreviewBox() const { return box_.data(); }
    void SetPreviewBox(TVyPreviewBox *box);
    // Windows RGB colours.
    TColor RubberPenColor() const { return rubberPenColor_; }
    void SetRubberPenColor(TColor value);
    TColor MarksColor() const { return marksColor_; }
    void SetMarksColor(TColor value);
    QString About() const;
    // The ruler's colour (the button face).
    QColor RulerColor() const;
    // The position line's coordinate along the ruler (-1000: none shown).
    int PositionLine() const { return position_; }

    QSize sizeHint() const override;

protected:
    TVyRuler(bool horizontal, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

private:
    struct TMoveHook;
    struct TPaintHook;
    void Unhook();
    // The pointer moved over the view to world (wx, wy).
    void MovePositionLine(double wx, double wy);
    // The view repainted: the ruler repaints without a position line.
    void BoxPainted();
    // A world coordinate along the ruler's axis in the ruler's pixels.
    int ToRuler(double world) const;
    // Pixels on the view of a world length along the ruler's axis.
    int SpanOnBox(double length) const;
    int MinorTickLength(int j, double minor, double major, int h) const;
    void PaintFrame(QPainter &p);
    void PaintMarks(QPainter &p);

    const bool horizontal_;
    QPointer<TVyPreviewBox> box_;
    // Bumped whenever the ruler leaves a view: older hooks fall silent.
    int hookGeneration_ = 0;
    TVyMouseMoveEvent oldMouseMove_;
    TVyNotifyEvent oldPaint_;
    TColor rubberPenColor_ = 0xFFFF00;
    TColor marksColor_ = clOlive;
    bool ctl3D_ = true;
    int position_ = -1000;
};

// Along the top of the page view: measures X from the paper's left edge.
class TVyHRuler : public TVyRuler {
public:
    explicit TVyHRuler(QWidget *parent = nullptr) : TVyRuler(true, parent) {}
};

// Along the left of the page view: measures Y down from the paper's top
// edge.
class TVyVRuler : public TVyRuler {
public:
    explicit TVyVRuler(QWidget *parent = nullptr) : TVyRuler(false, parent) {}
};
