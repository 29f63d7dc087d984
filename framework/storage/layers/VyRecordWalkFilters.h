// The expression and entity filters of layers that walk their records with
// a TVyRecordWalk (shapefile and DGN layers): the same steps as the memory
// layer's filters, the kept record numbers becoming the walk's list.
#pragma once

#include <QString>

class TVyBaseLayer;
class TVyEntity;
class TVyRecordWalk;

// An empty text cancels the filter and answers true; otherwise true when
// records remain (then ordered by the text's ORDER BY items). Raises
// EExpression "Expression is not of boolean type !" for another result.
bool WalkFilterExpression(TVyBaseLayer &layer, TVyRecordWalk &walk, const QString &text);
// The records whose entities stand in relation op to entity (and meet the
// text when one is given); true when any does.
bool WalkFilterByEntity(TVyBaseLayer &layer, TVyRecordWalk &walk, TVyEntity *entity, int op,
                        const QString &text);
