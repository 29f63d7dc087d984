// Rubber drawing shared by the editing actions: an entity drawn by
// inversion with the view's rubber pen, solid or dotted.
#pragma once

class QPainter;
class TVyBaseDrawBox;
class TVyEntity;

void DrawRubberShape(TVyBaseDrawBox &view, QPainter &canvas, TVyEntity &entity, bool solid);
