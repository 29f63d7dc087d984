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

#include "framework/view/command/VyAction.h"

class TVyEntity;

inline constexpr const char *SNeedMorePoints = "Need more points to build entity !";

class QPainter;
class TVyBaseDrawBox;

// Draws an entity as a rubber band on a view being painted: inverted, in
// the colour that shows red on a white view.
void DrawRubberEntityOn(TVyBaseDrawBox &view, QPainter &canvas, TVyEntity &entity);

// The entity of the creation action that is running, or null.
TVyEntity *EntityUnderConstruction();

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
// Enter.
class TAddPolyEntityAction : public TAddEntityAction {
public:
    TAddPolyEntityAction(TVyCmdLine *cmdLine, TVyEntityID kind);

protected:
    QString Prompt() const override;
};
