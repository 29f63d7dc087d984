// The vertex references of AccuSnap: vertices picked with SHIFT over a
// focused vertex snap, through which tracking lines are drawn. The list
// keeps itself sorted by a text key (layer name in 60 characters, record
// number and vertex index as 12 digits) so that the toggle's look-up is a
// bisection.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/model/core/VyTypes.h"

class TVyAccuSnap;
class TVyBaseLayer;

struct TVyVertexRef {
    TVyBaseLayer *Layer = nullptr;  // not owned; null: the entity under construction
    int32_t Recno = 0;
    int32_t VertexIndex = 0;
    TVyPoint Point;       // the vertex when the reference was made
    QString LayerName;    // the layer is looked up again by this name before use
    bool Marked = false;  // its mark is shown
};

class TVyVertexRefList {
public:
    explicit TVyVertexRefList(TVyAccuSnap *accuSnap) : AccuSnap_(accuSnap) {}

    void Add(TVyBaseLayer *layer, int32_t recno, const TVyPoint &point, int32_t vertexIndex);
    void Delete(int index);
    void Clear();
    int Count() const { return int(items_.size()); }
    // Null when index is out of range.
    TVyVertexRef *Items(int index) const;
    void Sort();
    bool Sorted() const { return sorted_; }
    // Index of the reference or -1.
    int Find(TVyBaseLayer *layer, int32_t recno, int32_t vertexIndex) const;
    // Toggles the mark of one reference on the active view, or of every
    // reference for -1 (drawing a mark twice removes it).
    void Draw(int index);
    // The order key of a reference.
    static QString Key(const TVyBaseLayer *layer, int32_t recno, int32_t vertexIndex);

private:
    TVyAccuSnap *AccuSnap_;
    std::vector<std::unique_ptr<TVyVertexRef>> items_;
    bool sorted_ = false;
};
