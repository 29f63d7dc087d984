// TAddEntityAction: the drawing tool of the command line. It is given a new,
// empty entity and lets the user enter its points (clicked, or typed and
// fed as clicks), showing the entity as a rubber band while the pointer
// moves. An entity whose vector cannot grow is complete when its last
// point is in; a growing one when Enter is pressed (a right or middle
// click acts as Enter). Esc steps back one point, or drops the entity
// when none is entered. The finished entity goes to the map's current
// layer.
#pragma once

#include <QPoint>
#include <QString>

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyEntity;
class TVyIntegerList;
class TVyVector;

inline constexpr const char *SNeedMorePoints = "Need more points to build entity !";

class QPainter;
class TVyBaseDrawBox;

// Draws an entity as a rubber band on a view being painted: inverted, in
// the colour that shows red on a white view.
void DrawRubberEntityOn(TVyBaseDrawBox &view, QPainter &canvas, TVyEntity &entity);

// "< angle, DX = dx, DY = dy, Area = area, Dist = length", each with
// decimals decimals in the user's number format.
QString MeasuresText(double angle, double dx, double dy, double area, double dist, int decimals);

// The entity of the creation action that is running, or null.
TVyEntity *EntityUnderConstruction();
// Set by the actions that draw an entity point by point without deriving
// from TAddEntityAction (creation actions, the measure line), so the snaps
// see it while it lives; null withdraws it.
void SetEntityUnderConstruction(TVyEntity *entity);

class TAddEntityAction : public TVyAction {
public:
    TAddEntityAction(TVyCmdLine *cmdLine, QPoint defaultSize, std::unique_ptr<TVyEntity> entity);
    ~TAddEntityAction() override;

    TVyEntity *Entity() const { return entity_.get(); }
    int Count() const { return count_; }

protected:
    virtual QString Prompt() const;
    void UpdatePrompt() { SetCaption(Prompt()); }
    // Writes p at the rubber index and after it.
    void PlaceRubberPoint(const TVyPoint &p);
    // The status line while drawing: angle, DX, DY, area and length from
    // the last entered point to the rubber point (cleared before the first
    // point).
    void ShowMeasures();
    void EnterPoint(const TVyPoint &p, Qt::KeyboardModifiers shift);
    void Enter();
    void Escape();
    void Complete();
    // Shows or hides the rubber band on every view.
    void SetRubberShown(bool shown);
    bool CanGrow() const;

    std::unique_ptr<TVyEntity> entity_;
    int count_ = 0;
    QPoint defaultSize_;
    bool fixedSize_ = false;
    bool drawnFromStart_ = false;
    bool rubberShown_ = false;
};

// PLINE and POLYGON: a polyline or polygon whose points are entered until
// Enter. Its segments are lines or circular arcs, switched by typed words:
// "A" arcs (tangent to the segment before), "L" lines; in arc mode "S"
// gives the arc's second point, "C" its centre, "D" the tangent direction
// at its start (each asks for one more click first). An arc takes three
// points of the entity (start, middle, end) and its start index goes to
// the entity's arc-segment list.
class TAddPolyEntityAction : public TAddEntityAction {
public:
    enum TArcMode { amTangent, amSecondPoint, amCentre, amDirection };

    TAddPolyEntityAction(TVyCmdLine *cmdLine, TVyEntityID kind);
    ~TAddPolyEntityAction() override;

    bool ArcMode() const { return arcMode_; }
    TArcMode SubMode() const { return subMode_; }
    bool Pending() const { return pending_; }

protected:
    QString Prompt() const override;

private:
    TVyIntegerList &ArcList();
    // The rubber point at p and, in arc mode, the arc preview.
    void Place(const TVyPoint &p);
    // The tangent arc from S to E continuing the direction B -> S.
    void TangentArc(const TVyPoint &b, const TVyPoint &s, const TVyPoint &e);
    void EnterPolyPoint(const TVyPoint &p, Qt::KeyboardModifiers shift);
    void EscapePoly();
    void Word(const QString &word);
    void ClearPreview();

    bool arcMode_ = false;
    TArcMode subMode_ = amTangent;
    bool pending_ = false;
    std::unique_ptr<TVyVector> preview_;     // start, middle, end
    std::unique_ptr<TVyVector> centreLine_;  // centre, pointer
    TVyPoint directionBase_ = InvalidPoint;
    TVyPoint directionPoint_ = InvalidPoint;
};
