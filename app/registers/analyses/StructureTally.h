// Counting the river structures that meet the shapes of an analysis (a
// circle about a point, buffers along a levee) by kind, and the keys of
// the structures of one kind that meet the shapes held on a layer.
//
// A structure is counted once per analysis, however many of its shapes it
// meets: a levee stored as several records gives several buffers, and a
// bridge near two of them is still one bridge.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class TVyBaseGIS;
class TVyBaseLayer;
class TVyEntity;
class TVyQuery;

struct TStructureKind {
    QString Code;   // "S01"
    QString Name;   // "교량"
    QString Layer;  // the map layer holding its shapes
};

// The kinds counted, in the order of the count panels.
const std::vector<TStructureKind> &StructureKinds();
// The kind of a code (compared trimmed and without regard to case); none
// for a code no panel shows.
const TStructureKind *StructureKindOfCode(const QString &Code);
// The two layers of structure shapes, in the order they are searched.
QStringList StructureLayers();

// Record numbers of the layer's entities that meet the shape: their
// outlines cross, or one lies wholly inside the other. Raises EVyError for
// a layer the map lacks.
std::vector<int32_t> RecordsMeeting(TVyBaseGIS &Map, TVyEntity &Shape, const QString &LayerName);

// A stored text field of a layer record, without the blanks that pad it.
QString LayerText(TVyBaseLayer &Layer, int32_t Recno, const QString &Field);

class TStructureTally {
public:
    // Adds the structures of the layer that meet the shape and were not
    // counted yet; answers how many were new.
    int CountMeeting(TVyBaseGIS &Map, TVyEntity &Shape, const QString &LayerName);
    // Structures counted under the code (0 for any code no panel shows).
    int Count(const QString &Code) const;
    // Names of the kinds counted at least once, in panel order.
    QStringList FoundKindNames() const;
    // The structures counted: (layer name upper-cased, record number).
    const std::set<std::pair<QString, int32_t>> &Counted() const { return seen_; }
    void Clear();

private:
    std::set<std::pair<QString, int32_t>> seen_;
    std::map<QString, int> counts_;  // by trimmed, upper-cased F_CODE
};

// (R_STREAM, S_CODE) of every record of StructureLayer that meets a shape
// of the shapes layer, each key once, in the order first met.
using TStructureKey = std::pair<QString, QString>;
std::vector<TStructureKey> StructureKeysInShapes(TVyBaseGIS &Map, TVyBaseLayer &Shapes,
                                                 const QString &StructureLayer);

// Sets the query to the STRUCTURE rows of the code whose river and serial
// are one of the keys, every value a bound parameter; with no key the
// query returns no row.
void SetStructureRowsQuery(TVyQuery &Query, const QString &Code,
                           const std::vector<TStructureKey> &Keys);
