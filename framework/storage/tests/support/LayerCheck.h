// Checks of a native layer with its attribute table, for the tests that
// pack, reorder, kill or run several writers: every record against its row
// and the R-tree against the slots.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TVyEntity;
class TVyLayer;

namespace layercheck {

// The fields of the checked layers: row r holds UID r and NAME "n<id>" of
// record r's entity (empty while the add's caller has not written it).
QStringList Fields();

// A square of side 5 at (x, y).
std::unique_ptr<TVyEntity> Square(double x, double y);

// Adds a square and writes NAME "n<id>" to its row; the record number.
int32_t AddNamed(TVyLayer &layer, double x, double y);

// What does not agree, one line per fault (empty when all agree): a row
// whose UID is not its number or whose NAME is not its record's; rows
// beyond the count when rowsExact; the R-tree's entries against the
// records that are not deleted, and their boxes.
QStringList Faults(TVyLayer &layer, bool rowsExact);

}  // namespace layercheck
