// The rows of the entity inspector for each entity kind, and their writing
// back: AddEntityRows fills an inspector from an entity; WriteEntityRows
// writes every marked row into an entity of the same kind (rows that are
// not marked are not written).
#pragma once

class TVyEntity;
class TVyInspector;

void AddEntityRows(TVyInspector &inspector, TVyEntity &entity);
void WriteEntityRows(TVyInspector &inspector, TVyEntity &entity);
