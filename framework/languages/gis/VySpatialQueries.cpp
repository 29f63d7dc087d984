/*
 * Spatial query nodes work out, while the text compiles, which records of one layer meet a
 * condition, and store a state per record number in state_. QUERY_SCOPE and QUERY_LAYER mark the
 * matching records kIn during construction. QUERY_VECTOR only marks as pending the records passing
 * its box filter and cut, and decides each one exactly on first use through Contains, or all at
 * once when LowRecno, HighRecno or Records is called. RequiredQuery finds a query that an AND
 * chain of conditions depends on for a given layer.
 */
#include "framework/languages/gis/VySpatialQueries.h"

#include "framework/languages/expr/ExprOperators.h"
#include "framework/languages/expr/VectorExpr.h"
#include "framework/languages/gis/VyRecordNodes.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityParts.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/spatial/VyBuffer.h"
#include "framework/model/tables/VyBaseTable.h"

#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void InvalidParameters(const char *function)
{
    throw EExpression(QStringLiteral("Parameter(s) invalid for function %1").arg(function));
}

const TEntExpr *AsEntity(const TExprPtr &node)
{
    // Arguments are checked by dynamic type, so a node of another kind yields null, which the
    // constructors reject as invalid parameters.
    return dynamic_cast<const TEntExpr *>(node.get());
}

const TVyGraphicOperatorExpr *AsRelation(const TExprPtr &node)
{
    return dynamic_cast<const TVyGraphicOperatorExpr *>(node.get());
}

// The segment from a to b has a point in the closed box (Liang-Barsky).
bool SegmentMeetsBox(const TVyPoint &a, const TVyPoint &b, const TVyRect &box)
{
    // t0 and t1 bound the part of the segment, as fractions from a to b, that is still inside the
    // box; each edge narrows them, and an empty interval means no contact.
    double t0 = 0, t1 = 1;
    auto clip = [&](double p, double q) {
        // A zero p means the segment is parallel to this edge, so it can meet the box only if a is
        // on the inner side (q >= 0).
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    // The four calls clip against the left, right, bottom and top edges in turn. A zero-length
    // segment passes every call exactly when its point lies in the box, which is how Apart tests
    // one-point parts.
    return clip(-dx, a.X - box.X1) && clip(dx, box.X2 - a.X) && clip(-dy, a.Y - box.Y1) &&
           clip(dy, box.Y2 - a.Y);
}

// Even-odd test of p against one ring.
bool InsideRing(const TVyVector &ring, const TVyPoint &p)
{
    bool inside = false;
    const int n = ring.Count();
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const TVyPoint a = ring.GetPoint(i), b = ring.GetPoint(j);
        // Counts crossings of a rightward ray from p; the first condition ensures b.Y differs from
        // a.Y, so the division is never by zero. Example: square (0,0),(2,0),(2,2),(0,2) with p
        // (1,1): the edges at x=0 and x=2 straddle y=1, only x=2 lies right of p, so p is inside.
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y))
            inside = !inside;
    }
    return inside;
}

// The shape of a query against which INTERSECTS can pass over a record by
// its box alone: the parts of a polygon or polyline (transformed), with
// whether they are closed rings.
struct TBoxCut {
    bool Active = false;
    bool Closed = false;
    TVyPartList Parts;

    TBoxCut(const TVyEntity &shape, int code)
    {
        const TVyEntityID kind = shape.EntityID();
        // Only code 4 with a polygon or polyline shape activates the cut; any other query tests
        // every record that the box filter lets through.
        if (code != 4 || (kind != idPolygon && kind != idPolyline)) return;
        Active = true;
        Closed = kind == idPolygon;
        // The parts come from the drawn points with the entity's transform applied.
        Parts = SplitParts(shape.DrawPoints(), shape.GetTransformMatrix());
    }

    // True when the box (grown by a rounding margin) lies apart from the
    // shape: no segment of it meets the box and, for rings, the box does
    // not lie inside one. A polygon or polyline inside such a box cannot
    // meet the shape, nor hold it, nor lie in it.
    bool Apart(const TVyRect &r) const
    {
        // The margin grows with the largest coordinate: near 1e6 it is about 0.001, which keeps
        // rounding from turning a touch into apart.
        const double m =
            1e-9 *
            (1 + std::max({std::fabs(r.X1), std::fabs(r.X2), std::fabs(r.Y1), std::fabs(r.Y2)}));
        const TVyRect box{std::min(r.X1, r.X2) - m, std::min(r.Y1, r.Y2) - m,
                          std::max(r.X1, r.X2) + m, std::max(r.Y1, r.Y2) + m};
        for (const auto &part : Parts) {
            const int n = part->Count();
            for (int i = 0; i + 1 < n; ++i)
                if (SegmentMeetsBox(part->GetPoint(i), part->GetPoint(i + 1), box)) return false;
            // A ring also tests its closing segment, from the last point back to the first.
            if (Closed && n > 1 && SegmentMeetsBox(part->GetPoint(n - 1), part->GetPoint(0), box))
                return false;
            if (n == 1 && SegmentMeetsBox(part->GetPoint(0), part->GetPoint(0), box)) return false;
        }
        if (Closed)
            for (const auto &part : Parts)
                if (part->Count() > 2 && InsideRing(*part, {box.X1, box.Y1})) return false;
        return true;
    }
};

}  // namespace

TVyQueryExpr::TVyQueryExpr(TVyMainExpr *mainExpr, TParamsPtr params)
    : TFunction(std::move(params)), mainExpr_(mainExpr)
{}

TVyQueryExpr::~TVyQueryExpr() = default;

bool TVyQueryExpr::AsBoolean() const
{
    return layer_ && Contains(layer_->GetRecno());
}

bool TVyQueryExpr::Contains(int32_t recno) const
{
    // Record numbers beyond the stored states were never marked, so they count as out; record
    // number 0 is never used.
    if (recno < 1 || static_cast<size_t>(recno) >= state_.size()) return false;
    // A pending record is decided once and the result is stored, so later checks of the same
    // record do not load its entity again.
    if (state_[static_cast<size_t>(recno)] == kPending) Decide(recno);
    return state_[static_cast<size_t>(recno)] == kIn;
}

int32_t TVyQueryExpr::LowRecno() const
{
    DecideAll();
    for (size_t r = 1; r < state_.size(); ++r)
        if (state_[r] == kIn) return static_cast<int32_t>(r);
    return 0;
}

int32_t TVyQueryExpr::HighRecno() const
{
    DecideAll();
    // Scans downward from the last index, and r-- > 1 stops before index 0.
    for (size_t r = state_.size(); r-- > 1;)
        if (state_[r] == kIn) return static_cast<int32_t>(r);
    return 0;
}

std::vector<int32_t> TVyQueryExpr::Records() const
{
    DecideAll();
    std::vector<int32_t> records;
    for (size_t r = 1; r < state_.size(); ++r)
        if (state_[r] == kIn) records.push_back(static_cast<int32_t>(r));
    return records;
}

std::vector<int32_t> TVyQueryExpr::Candidates() const
{
    // Unlike Records, this does not decide pending entries: it returns every record still marked
    // pending or in.
    std::vector<int32_t> records;
    for (size_t r = 1; r < state_.size(); ++r)
        if (state_[r] != kOut) records.push_back(static_cast<int32_t>(r));
    return records;
}

const TVyQueryExpr *RequiredQuery(const TExpression &condition, const TVyBaseLayer *layer)
{
    if (!layer) return nullptr;
    if (auto *query = dynamic_cast<const TVyQueryExpr *>(&condition))
        return query->QueriedLayer() == layer ? query : nullptr;
    auto *op = dynamic_cast<const TBinaryOp *>(&condition);
    // Only a Boolean AND is searched, because with OR a record could pass without the query. The
    // left side is tried first, so (q1 AND q2) yields q1.
    if (!op || op->Op() != opAnd || op->ExprType() != ttBoolean) return nullptr;
    const TVyQueryExpr *left = RequiredQuery(op->Left(), layer);
    return left ? left : RequiredQuery(op->Right(), layer);
}

void TVyQueryExpr::Add(int32_t recno)
{
    if (recno < 1) return;
    // States grow on demand, so the vector's size is one past the highest record number ever
    // marked.
    if (static_cast<size_t>(recno) >= state_.size()) state_.resize(static_cast<size_t>(recno) + 1);
    state_[static_cast<size_t>(recno)] = kIn;
}

void TVyQueryExpr::AddRelated(TVyBaseLayer &layer, const TVyEntity &other, int code)
{
    // A graphic filter is set on the other entity's extent for this walk, and the scope guard
    // cancels it even if a load or a relation test throws.
    layer.SetGraphicFilter(0, other.Extent());
    TVyScopeExit cancel([&layer] { layer.CancelFilter(); });
    for (layer.First(); !layer.Eof(); layer.Next()) {
        if (layer.RecIsDeleted()) continue;
        std::unique_ptr<TVyEntity> e = layer.RecLoadEntity();
        // Each record that passes the filter is loaded and tested with the exact relation against
        // the other entity; adding the same record twice leaves it kIn.
        if (e && e->SpatialRelation(other, code)) Add(layer.GetRecno());
    }
}

void TVyQueryExpr::AddCandidates(TVyBaseLayer &layer, std::unique_ptr<TVyEntity> other, int code)
{
    // The cut is built before the walk so that polygon and polyline records can be skipped by
    // their stored box alone, without loading their entity.
    const TBoxCut cut(*other, code);
    layer.SetGraphicFilter(0, other->Extent());
    TVyScopeExit cancel([&layer] { layer.CancelFilter(); });
    // Buffering starts only when the cut is active, and the guard below ends it only in that same
    // case.
    if (cut.Active) layer.StartBuffering();
    TVyScopeExit endBuffering([&layer, &cut] {
        if (cut.Active) layer.EndBuffering();
    });
    for (layer.First(); !layer.Eof(); layer.Next()) {
        if (layer.RecIsDeleted()) continue;
        if (cut.Active) {
            const TVyEntityID kind = layer.RecEntityID();
            TVyRect box;
            if (kind == idPolygon || kind == idPolyline) {
                // Only polygon and polyline records are checked by box; records of other kinds are
                // always marked pending.
                layer.RecExtension(box);
                if (cut.Apart(box)) continue;
            }
        }
        const int32_t recno = layer.GetRecno();
        if (recno < 1) continue;
        if (static_cast<size_t>(recno) >= state_.size())
            state_.resize(static_cast<size_t>(recno) + 1);
        // Records are only marked pending here; the exact relation test is deferred to Decide.
        state_[static_cast<size_t>(recno)] = kPending;
        pending_ = true;
    }
    // Decide needs the shape and the code after construction, so the query keeps them and owns the
    // shape from here on.
    shape_ = std::move(other);
    code_ = code;
}

void TVyQueryExpr::Decide(int32_t recno) const
{
    // Read by number: the caller's walk keeps its position.
    std::unique_ptr<TVyEntity> e = layer_ ? layer_->LoadEntityWithRecno(recno) : nullptr;
    // A record whose entity cannot be loaded, or a query with no shape, is decided out.
    state_[static_cast<size_t>(recno)] =
        e && shape_ && e->SpatialRelation(*shape_, code_) ? kIn : kOut;
}

void TVyQueryExpr::DecideAll() const
{
    // pending_ lets later calls skip the scan once every candidate has been decided.
    if (!pending_) return;
    for (size_t r = 1; r < state_.size(); ++r)
        if (state_[r] == kPending) Decide(static_cast<int32_t>(r));
    pending_ = false;
}

std::unique_ptr<TVyEntity> TVyQueryVectorExpr::BuildShape(const TVyVectorExpr &literal)
{
    const TVyVector &points = literal.Vector();
    const int32_t n = points.Count();
    // Kind 2 builds a closed polygon, kind 3 buffers the polyline by the literal's width, and any
    // other kind queries with the polyline itself.
    if (literal.Kind() == 2) {
        auto polygon = std::make_unique<TVyPolygon>(n + 1, true);
        for (int32_t i = 0; i < n; ++i) polygon->Points().AddPoint(points[i]);
        for (int i = 0; i < points.Parts().Count(); ++i)
            polygon->Points().Parts().Add(points.Parts()[i]);
        // The ring is closed by repeating the first point when the literal does not already end on
        // it, which is why the capacity is n + 1.
        if (n > 0 && !(points[n - 1].X == points[0].X && points[n - 1].Y == points[0].Y))
            polygon->Points().AddPoint(points[0]);
        polygon->UpdateExtension();
        return polygon;
    }
    auto line = std::make_unique<TVyPolyLine>(std::max(n, 1), true);
    for (int32_t i = 0; i < n; ++i) line->Points().AddPoint(points[i]);
    for (int i = 0; i < points.Parts().Count(); ++i) line->Points().Parts().Add(points.Parts()[i]);
    line->UpdateExtension();
    if (literal.Kind() == 3) return CreateBufferPolygon(*line, 50, literal.Width());
    return line;
}

TVyQueryVectorExpr::TVyQueryVectorExpr(TVyMainExpr *mainExpr, TParamsPtr params)
    : TVyQueryExpr(mainExpr, std::move(params))
{
    const TParameterList *args = Params();
    // The arguments must be exactly an entity with a layer, a relation and a vector literal;
    // anything else raises EExpression naming the function.
    if (!args || args->size() != 3) InvalidParameters("QUERY_VECTOR");
    const TEntExpr *entity = AsEntity((*args)[0]);
    const TVyGraphicOperatorExpr *relation = AsRelation((*args)[1]);
    auto *literal = dynamic_cast<const TVyVectorExpr *>((*args)[2].get());
    if (!entity || !entity->Layer() || !relation || !literal) InvalidParameters("QUERY_VECTOR");
    SetQueriedLayer(entity->Layer());
    AddCandidates(*entity->Layer(), BuildShape(*literal), relation->Code());
}

TVyQueryScopeExpr::TVyQueryScopeExpr(TVyMainExpr *mainExpr, TParamsPtr params)
    : TVyQueryExpr(mainExpr, std::move(params))
{
    const TParameterList *args = Params();
    if (!args || args->size() != 2) InvalidParameters("QUERY_SCOPE");
    const TEntExpr *entity = AsEntity((*args)[0]);
    const TExpression &condition = *(*args)[1];
    // The condition must be Boolean. It is evaluated with the layer's cursor on each record in
    // turn, so the field nodes in it read that record.
    if (!entity || !entity->Layer() || condition.ExprType() != ttBoolean)
        InvalidParameters("QUERY_SCOPE");
    TVyBaseLayer &layer = *entity->Layer();
    SetQueriedLayer(&layer);
    TVyBaseTable *table = layer.GetDBTable();
    layer.First();
    layer.StartBuffering();
    TVyScopeExit endBuffering([&layer] { layer.EndBuffering(); });
    for (; !layer.Eof(); layer.Next()) {
        if (layer.RecIsDeleted()) continue;
        // The table row is synchronised only when the layer has a table.
        if (table) layer.Synchronize();
        if (condition.AsBoolean()) Add(layer.GetRecno());
    }
}

TVyQueryLayerExpr::TVyQueryLayerExpr(TVyMainExpr *mainExpr, TParamsPtr params)
    : TVyQueryExpr(mainExpr, std::move(params))
{
    const TParameterList *args = Params();
    // The expected arguments are the A entity and a relation, then either a B entity followed by
    // optional integer record numbers, or an inner query on its own.
    if (!args || args->size() < 3) InvalidParameters("QUERY_LAYER");
    const TEntExpr *a = AsEntity((*args)[0]);
    const TVyGraphicOperatorExpr *relation = AsRelation((*args)[1]);
    if (!a || !a->Layer() || !relation) InvalidParameters("QUERY_LAYER");
    for (size_t i = 3; i < args->size(); ++i)
        if ((*args)[i]->ExprType() != ttInteger) InvalidParameters("QUERY_LAYER");
    const TEntExpr *b = AsEntity((*args)[2]);
    auto *inner = dynamic_cast<const TVyQueryExpr *>((*args)[2].get());
    if ((!b || !b->Layer()) && !inner) throw EExpression("Third parameter is wrong");
    // An inner query cannot be combined with explicit record numbers.
    if (inner && args->size() > 3) InvalidParameters("QUERY_LAYER");
    TVyBaseLayer &layerA = *a->Layer();
    SetQueriedLayer(&layerA);

    // The B record numbers are gathered first and each B entity is read by
    // its number, so that A and B may be one layer without one walk
    // disturbing the other.
    TVyBaseLayer *layerB = inner ? inner->QueriedLayer() : b->Layer();
    std::vector<int32_t> bRecords;
    if (inner) {
        bRecords = inner->Records();
    } else if (args->size() > 3) {
        // Explicit record numbers limit B to those records; numbers out of range are skipped
        // below.
        for (size_t i = 3; i < args->size(); ++i) bRecords.push_back((*args)[i]->AsInteger());
    } else {
        layerB->First();
        layerB->StartBuffering();
        TVyScopeExit endBuffering([layerB] { layerB->EndBuffering(); });
        for (; !layerB->Eof(); layerB->Next())
            if (!layerB->RecIsDeleted()) bRecords.push_back(layerB->GetRecno());
    }
    if (!layerB) return;
    for (int32_t recno : bRecords) {
        // Each B record in range is loaded by number, and every A record related to it is added;
        // an A record related to several B entities is still marked only once.
        if (recno < 1 || recno > layerB->GetRecordCount()) continue;
        std::unique_ptr<TVyEntity> other = layerB->LoadEntityWithRecno(recno);
        if (other) AddRelated(layerA, *other, relation->Code());
    }
}
