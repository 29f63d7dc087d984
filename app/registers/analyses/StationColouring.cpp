/*
 * Draws computation results on the map. ColorStation finds on STV030 the left (E02) and right
 * (E03) bank pieces of a river at stations N and N+1, keeps of each the half next to where the two
 * stations meet, and copies those halves onto the temporary SSelTempLine layer with a result text
 * in its COLOR field. RecolourResultLines sets every line of a named layer to the pen colour
 * ResultColour gives for the text in a named field, then zooms the view to that layer.
 */
#include "app/registers/analyses/StationColouring.h"

#include <cmath>
#include <memory>

#include "app/registers/analyses/BankLength.h"
#include "app/shell/maplinks/MapLinks.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

constexpr const char *SColorField = "COLOR";

// Null when the map, its layers, the named layer or its table is missing, or when the layer is not
// active.
TVyBaseLayer *ActiveLayer(TMapLinks &Links, const QString &Name)
{
    if (!Links.Map() || !Links.Map()->Layers()) return nullptr;
    TVyBaseLayer *layer = Links.Map()->Layers()->LayerByName(Name);
    return layer && layer->GetActive() && layer->GetDBTable() ? layer : nullptr;
}

double Distance(const TVyPoint &A, const TVyPoint &B)
{
    return std::hypot(B.X - A.X, B.Y - A.Y);
}

}  // namespace

// Any other text, empty included, falls through to the last colour.
TColor ResultColour(const QString &Result)
{
    if (Result == QString::fromUtf8(SFreeboardShort)) return 0x00FF00;   // lime
    if (Result == QString::fromUtf8(SOverflowRisk)) return 0x0000FF;     // red
    if (Result == QString::fromUtf8(SFreeboardEnough)) return 0xFFFF00;  // aqua
    return 0xFF0000;                                                     // blue
}

// Splits a polyline at half its length and returns the half at its first or at its last point.
// Example: (0,0),(10,0),(10,10) has length 20, half 10; the first segment reaches it with t 1, so
// mid is (10,0), the first half is (0,0),(10,0) and the second (10,0),(10,10), the repeated (10,0)
// dropped by the distance check.
TVyPointArray HalfLine(const TVyVector &Points, bool AtFirst)
{
    TVyPointArray out;
    const int n = Points.Count();
    // Fewer than two points have no length, so they come back as they are; an empty input gives an
    // empty line.
    if (n < 2) {
        for (int i = 0; i < n; ++i) out.push_back(Points[i]);
        return out;
    }
    double total = 0;
    for (int i = 0; i + 1 < n; ++i) total += Distance(Points[i], Points[i + 1]);
    const double half = total / 2;
    // The segment i..i+1 in which the running length reaches the half.
    double run = 0;
    // Fallbacks for when rounding keeps the running sum below half: the split then lands at the
    // last point.
    int seg = n - 2;
    TVyPoint mid = Points[n - 1];
    for (int i = 0; i + 1 < n; ++i) {
        const double len = Distance(Points[i], Points[i + 1]);
        if (run + len >= half) {
            seg = i;
            // A zero-length segment counts as reached at its end, so there is no division by zero.
            const double t = len > 0 ? (half - run) / len : 1.0;
            mid = t >= 1.0 ? Points[i + 1]
                           : TVyPoint{Points[i].X + (Points[i + 1].X - Points[i].X) * t,
                                      Points[i].Y + (Points[i + 1].Y - Points[i].Y) * t};
            break;
        }
        run += len;
    }
    // Either way mid is the shared end of both halves; a point equal to the one before it is not
    // repeated.
    if (AtFirst) {
        for (int i = 0; i <= seg; ++i) out.push_back(Points[i]);
        if (Distance(out.back(), mid) > 0) out.push_back(mid);
    } else {
        out.push_back(mid);
        for (int i = seg + 1; i < n; ++i)
            if (Distance(out.back(), Points[i]) > 0) out.push_back(Points[i]);
    }
    return out;
}

// Adds one half of Piece to the temporary line layer, creating the layer with a COLOR field when
// no active one exists. COLOR gets LeftResult for bank code E02 and RightResult for any other
// code; it stores the result text, which RecolourResultLines can turn into a pen colour through
// ResultColour.
bool CopyHalfPiece(TMapLinks &Links, const TVyEntity &Piece, const QString &BankCode, bool AtFirst,
                   const QString &LeftResult, const QString &RightResult)
{
    const QString name = QString::fromLatin1(SSelTempLine);
    TVyBaseLayer *layer = ActiveLayer(Links, name);
    if (!layer) layer = Links.CreateTempLayer(name, QString::fromLatin1(SColorField));
    if (!layer || !layer->GetDBTable()) return false;
    // The layer info is unlocked for the session before the new entity is added.
    if (layer->LayerInfo()) layer->LayerInfo()->SetSessionLocked(false);
    auto line = std::make_unique<TVyPolyLine>(2, true);
    line->Points().AddPoints(HalfLine(Piece.Points(), AtFirst));
    if (TVyPenTool *pen = line->PenTool()) {
        pen->Style = 1;
        pen->Color = 0xFF0000;
        // A pen two screen units wide, converted to world units on the view's Y axis; 0 when there
        // is no view.
        pen->Width = Links.View() ? Links.View()->Grapher().ScreenDistToWorldY(2) : 0.0;
    }
    const int32_t recno = layer->AddEntity(line.get());
    // A record number of 0 or below means the entity was not added, and the field is not written.
    if (recno <= 0) return false;
    TVyBaseTable *table = layer->GetDBTable();
    table->SetRecNo(recno);
    table->Edit();
    table->FieldPut(QString::fromLatin1(SColorField),
                    BankCode.trimmed().toUpper() == QLatin1String("E02") ? LeftResult
                                                                         : RightResult);
    table->Post();
    return true;
}

// False with an empty Message when the STV030 layer or its ST_BON or F_CODE field is missing, or
// an entity fails to load; Message is set only when a bank piece is missing or has fewer than two
// points.
bool ColorStation(TMapLinks &Links, int N, const QString &LeftResult, const QString &RightResult,
                  const QString &River, QString &Message)
{
    Message.clear();
    TVyBaseLayer *layer = ActiveLayer(Links, QStringLiteral("STV030"));
    if (!layer) return false;
    Links.SetLayerVisible(layer->Name(), true);
    Links.SetLayerSelectable(layer->Name(), true);
    TVyBaseTable &table = *layer->GetDBTable();
    if (table.FieldNo(QStringLiteral("ST_BON")) <= 0 ||
        table.FieldNo(QStringLiteral("F_CODE")) <= 0)
        return false;
    // Left before, right before, left after, right after.
    std::unique_ptr<TVyEntity> pieces[4];
    // ST_BON is compared as trimmed text with N and N+1, so a station stored as "07" does not
    // match 7.
    const QString before = QString::number(N), after = QString::number(N + 1);
    const int32_t count = layer->GetRecordCount();
    // Records run from 1 to the record count, skipping deleted ones and other rivers; pieces[at +
    // side] puts station N at 0 and 1 and N+1 at 2 and 3, left first, a later record replacing a
    // filled slot, and the scan ends once all four are held.
    for (int32_t n = 1; n <= count; ++n) {
        table.SetRecNo(n);
        if (table.Deleted()) continue;
        if (table.FieldGet(QStringLiteral("R_STREAM")).trimmed() != River) continue;
        const QString st = table.FieldGet(QStringLiteral("ST_BON")).trimmed();
        const QString code = table.FieldGet(QStringLiteral("F_CODE")).trimmed().toUpper();
        const int side = code == QLatin1String("E02") ? 0 : code == QLatin1String("E03") ? 1 : -1;
        const int at = st == before ? 0 : st == after ? 2 : -1;
        if (side < 0 || at < 0) continue;
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(n);
        if (!e) return false;
        pieces[at + side] = std::move(e);
        if (pieces[0] && pieces[1] && pieces[2] && pieces[3]) break;
    }
    for (const auto &p : pieces) {
        if (!p || p->Points().Count() < 2) {
            Message = QString::fromUtf8(SBankPiecesMissing);
            return false;
        }
    }
    for (int side = 0; side < 2; ++side) {
        const TVyVector &b = pieces[side]->Points();
        const TVyVector &a = pieces[2 + side]->Points();
        const TVyPoint bf = b[0], bl = b[b.Count() - 1], af = a[0], al = a[a.Count() - 1];
        // after-first/before-first, after-first/before-last, after-last/before-first, after-last/before-last
        const double d[4] = {Distance(af, bf), Distance(af, bl), Distance(al, bf),
                             Distance(al, bl)};
        // The nearest pair of end points is where the before and after pieces meet. Example:
        // before's last point touching after's first gives best 1, so afterAtFirst is true and
        // beforeAtFirst false: the before half ending at its last point and the after half
        // starting at its first are kept.
        int best = 0;
        for (int i = 1; i < 4; ++i)
            if (d[i] < d[best]) best = i;
        const bool afterAtFirst = best < 2;
        const bool beforeAtFirst = best == 0 || best == 2;
        const QString code = QString::fromLatin1(side == 0 ? "E02" : "E03");
        // Each side's code is passed so both halves get that side's result; a failed copy returns
        // false, leaving halves already added on the layer.
        if (!CopyHalfPiece(Links, *pieces[side], code, beforeAtFirst, LeftResult, RightResult) ||
            !CopyHalfPiece(Links, *pieces[2 + side], code, afterAtFirst, LeftResult, RightResult))
            return false;
    }
    return true;
}

void RecolourResultLines(TMapLinks &Links, const QString &LayerName, const QString &FieldName)
{
    TVyBaseLayer *layer = ActiveLayer(Links, LayerName);
    // Does nothing when the layer is not active, has no table, or lacks FieldName.
    if (!layer || layer->GetDBTable()->FieldNo(FieldName) <= 0) return;
    Links.SetLayerVisible(layer->Name(), true);
    Links.SetLayerSelectable(layer->Name(), true);
    if (layer->LayerInfo()) layer->LayerInfo()->SetSessionLocked(false);
    TVyBaseTable &table = *layer->GetDBTable();
    TVyDrawBox *view = Links.View();
    const int32_t count = layer->GetRecordCount();
    for (int32_t n = 1; n <= count; ++n) {
        table.SetRecNo(n);
        if (table.Deleted()) continue;
        const QString result = table.FieldGet(FieldName).trimmed();
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(n);
        // Records whose entity cannot be loaded or has no pen are left as they are.
        if (!e || !e->PenTool()) continue;
        e->PenTool()->Color = ResultColour(result);
        layer->UpdateEntity(n, e.get(), view ? &view->Grapher() : nullptr);
    }
    // Without a view the entities are updated with no grapher and nothing is zoomed or repainted.
    if (view) {
        view->ZoomToLayer(layer->Name());
        view->Repaint();
    }
}
