/*
 * Implements a place: one point drawn as a symbol from the global library, scaled to the symbol
 * tool's height and turned by its angle. An optional text replaces the text of one member of the
 * symbol only while it is drawn. A table indexed by entity kind holds get and set functions that
 * reach that text for TrueType, fitted and justified vector texts, and other modules can register
 * more kinds. Height and angle live in the symbol tool and are edited through four grips: two box
 * corners, a move grip and a rotate grip. Records add the symbol tool and the raw text bytes after
 * the base entity record.
 */
#include "framework/model/entities/VyPlace.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyPreferences.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace {
constexpr double RadToDeg = 180.0 / M_PI;

bool TrueTypeGet(TVyEntity &m, QByteArray &text)
{
    auto *t = dynamic_cast<TVyTrueTypeText *>(&m);
    if (!t) return false;
    text = t->TextBytes();
    return true;
}

void TrueTypeSet(TVyEntity &m, const QByteArray &text)
{
    if (auto *t = dynamic_cast<TVyTrueTypeText *>(&m)) t->SetTextBytes(text);
}

template <class T> bool VectorTextGet(TVyEntity &m, QByteArray &text)
{
    auto *t = dynamic_cast<T *>(&m);
    if (!t) return false;
    text = t->TextBytes();
    return true;
}

template <class T> void VectorTextSet(TVyEntity &m, const QByteArray &text)
{
    if (auto *t = dynamic_cast<T *>(&m)) t->SetTextBytes(text);
}

std::array<TVySymbolTextAccess, EntityIDCount> &TextAccess()
{
    // The table is built once on first call; kinds without an entry keep a null Get and Set.
    static std::array<TVySymbolTextAccess, EntityIDCount> table = [] {
        std::array<TVySymbolTextAccess, EntityIDCount> t{};
        for (TVyEntityID k : {idTrueTypeText, idMTrueTypeText, idTrueTypeTextFX})
            t[k] = {&TrueTypeGet, &TrueTypeSet};
        t[idFittedVectText] = {&VectorTextGet<TVyFittedVectorText>,
                               &VectorTextSet<TVyFittedVectorText>};
        t[idJustifVectText] = {&VectorTextGet<TVyJustifVectorText>,
                               &VectorTextSet<TVyJustifVectorText>};
        return t;
    }();
    return table;
}

// The member whose text a label replaces: the first fitted vector text,
// else the first justified vector text, else the first TrueType text.
TVyEntity *LabelMember(TVySymbol &symbol)
{
    // Each group scans every member before the next group is tried, and a member counts only if
    // its kind has a Get function in the table.
    for (const std::initializer_list<TVyEntityID> &kinds :
         {std::initializer_list<TVyEntityID>{idFittedVectText},
          std::initializer_list<TVyEntityID>{idJustifVectText},
          std::initializer_list<TVyEntityID>{idTrueTypeText, idMTrueTypeText, idTrueTypeTextFX}}) {
        for (int i = 0; i < symbol.Count(); ++i) {
            TVyEntity *m = symbol.Entities(i);
            for (TVyEntityID k : kinds)
                if (m->EntityID() == k && TextAccess()[k].Get) return m;
        }
    }
    return nullptr;
}

TVyPoint Turned(const TVyPoint &p, double angle, const TVyPoint &about)
{
    // Angle 0 skips the matrix and returns the point unchanged.
    return angle != 0 ? TransformPoint2D(p, RotateMatrix2D(angle, about)) : p;
}
}  // namespace

void RegisterSymbolTextAccess(TVyEntityID kind, TVySymbolTextAccess access)
{
    // Out-of-range kinds are ignored; the unsigned cast also rejects negative values.
    if (unsigned(kind) < unsigned(EntityIDCount)) TextAccess()[kind] = access;
}

TVySymbolTextAccess SymbolTextAccess(TVyEntityID kind)
{
    // Out-of-range kinds give an empty access pair.
    return unsigned(kind) < unsigned(EntityIDCount) ? TextAccess()[kind] : TVySymbolTextAccess{};
}

TVyPlace::TVyPlace(int nPoints, bool canGrow) : TVyEntity(nPoints, canGrow)
{
    Initialize();
}

TVyPlace::TVyPlace(const TVyPoint &point) : TVyEntity(1, false)
{
    Initialize();
    // The place is built with room for one point that cannot grow.
    AddPoints({point}, false);
}

TVyPlace::~TVyPlace() = default;

TVySymbolTool *TVyPlace::SymbolTool()
{
    // Created on first use, so SymbolTool never returns null.
    if (!FSymbol) FSymbol = std::make_unique<TVySymbolTool>();
    return FSymbol.get();
}

void TVyPlace::Initialize()
{
    TVyEntity::Initialize();
    SymbolTool()->Assign(GlobalPreferences().DefaultSymbol);
}

QString TVyPlace::Text() const
{
    // FText keeps the encoded bytes that go into the record; Text and SetText convert through
    // TVyCodec.
    return TVyCodec::ToUnicode(FText);
}

void TVyPlace::SetText(const QString &text)
{
    FText = TVyCodec::FromUnicode(text);
}

TVyRect TVyPlace::PlaceBox() const
{
    if (Points().Count() < 1) return EmptyRect;
    const TVyPoint p = Points().GetPoint(0);
    // An unturned square of the symbol height centred on the point, e.g. height 10 at (5,5) gives
    // 0,0 to 10,10; with no tool yet it is a point.
    const double h = FSymbol ? FSymbol->Height : 0;
    return {p.X - h / 2, p.Y - h / 2, p.X + h / 2, p.Y + h / 2};
}

// ---------------------------------------------------------------- extent

void TVyPlace::UpdateExtension()
{
    if (Points().Count() < 1) return;
    const TVyPoint p = Points().GetPoint(0);
    // The absolute height keeps a negative height from inverting the box; the square is turned by
    // the symbol angle about the point, then by any pending transform.
    const double e = std::fabs(SymbolTool()->Height) / 2;
    const TVyRect box{p.X - e, p.Y - e, p.X + e, p.Y + e};
    TVyMatrix m = IdentityMatrix;
    if (FSymbol->Rotangle != 0) m = RotateMatrix2D(FSymbol->Rotangle, p);
    if (HasTransform()) m = MultiplyMatrix(GetTransformMatrix(), m);
    SetExtent(TransformBoundingBox(box, m));
}

// ---------------------------------------------------------------- record

void TVyPlace::SaveToStream(TVyStream &s)
{
    TVyEntity::SaveToStream(s);
    SymbolTool()->SaveToStream(s);
    WriteRawStrToStream(FText, s);
    SetStoredSize(StorageSize());
}

void TVyPlace::LoadPlacePart(TVyStream &s)
{
    // Called so that FSymbol exists before the read below uses it directly.
    SymbolTool();
    TVyVector &pts = Points();
    // Point events stay off while reading; they are turned back on before rethrowing, and on
    // success the point count is fixed.
    pts.DisableEvents = true;
    try {
        TVyEntity::LoadFromStream(s);
        FSymbol->LoadFromStream(s);
        FText = ReadRawStrFromStream(s);
    } catch (...) {
        pts.DisableEvents = false;
        throw;
    }
    pts.DisableEvents = false;
    pts.CanGrow = false;
}

void TVyPlace::LoadFromStream(TVyStream &s)
{
    LoadPlacePart(s);
    SetStoredSize(StorageSize());
    UpdateExtension();
}

int TVyPlace::StorageSize()
{
    // The raw text bytes are added to the base record size.
    return TVyEntity::StorageSize() + int(FText.size());
}

// ---------------------------------------------------------------- script

QString TVyPlace::AttribsAsString()
{
    TVySymbolTool *t = SymbolTool();
    return QStringLiteral("Symbol %1,%2,%3")
        .arg(int(t->Index))
        .arg(ScriptReal(t->Rotangle * RadToDeg), ScriptReal(t->Height));
}

QString TVyPlace::AsString()
{
    return QStringLiteral("Place %1,\"%2\"").arg(Points().AsString(), ScriptQuoted(Text()));
}

// ---------------------------------------------------------------- hit test

int TVyPlace::PointCode(const TVyPoint &, double &distance, bool, bool, double,
                        int &pickedIndex) const
{
    // Any point counts as inside, at distance 0; pickedIndex is set to pcNothing so no vertex is
    // reported.
    pickedIndex = pcNothing;
    distance = 0;
    return pcInside;
}

// ---------------------------------------------------------------- handles

std::unique_ptr<TVyVector> TVyPlace::GetControlPoints(TVyGrapher *grapher)
{
    // The four handles are the corners X1,Y1 and X1,Y2 of the box, turned about the point, then
    // the move grip and the rotate grip.
    auto v = std::make_unique<TVyVector>(4);
    if (Points().Count() < 1) return v;
    const TVyPoint p = Points().GetPoint(0);
    const double angle = SymbolTool()->Rotangle;
    const TVyRect b = PlaceBox();
    v->AddPoint(Turned({b.X1, b.Y1}, angle, p));
    v->AddPoint(Turned({b.X1, b.Y2}, angle, p));
    const TVyPoint ref = GlobalPreferences().ReferencePoint;
    const TVyPoint move = ref == InvalidPoint ? p : ref;
    v->AddPoint(move);
    TVyPoint rotate;
    if (grapher)
        rotate = {move.X + grapher->ScreenDistToWorldX(grapher->ScreenDpiX / 2), move.Y};
    else
        rotate = {move.X + (std::max(b.X1, b.X2) - move.X) * 2 / 3, move.Y};
    // The rotate grip is turned about the move grip by the symbol angle, so it shows the current
    // direction.
    v->AddPoint(Turned(rotate, angle, move));
    return v;
}

TVyControlPointType TVyPlace::GetControlPointType(int index) const
{
    // Indexes 0 and 1, and any other index, are corner grips.
    if (index == 2) return cptMove;
    if (index == 3) return cptRotate;
    return cptNode;
}

void TVyPlace::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    if (Points().Count() < 1) return;
    const std::unique_ptr<TVyVector> h = GetControlPoints(grapher);
    if (index < 0 || index >= h->Count()) return;
    TVySymbolTool *t = SymbolTool();
    BeginUpdate();
    try {
        switch (GetControlPointType(index)) {
        case cptMove: Points().PutPoint(0, n); break;
        // The new angle is the direction from the move grip to the dragged position.
        case cptRotate: t->Rotangle = float(Angle2D(h->GetPoint(2), n)); break;
        default: {
            // The height becomes the distance from corner grip 0 to the new position, and the
            // point moves to the centre of that square, e.g. grip (0,0) dragged to (3,4) gives
            // height 5 and point (2.5,2.5) at angle 0.
            const TVyPoint h0 = h->GetPoint(0);
            t->Height = Dist2D(h0, n);
            Points().PutPoint(
                0, Turned({h0.X + t->Height / 2, h0.Y + t->Height / 2}, t->Rotangle, h0));
            break;
        }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TVyPlace::ApplyTransform()
{
    if (Points().Count() < 1) {
        ResetTransform();
        return;
    }
    TVySymbolTool *t = SymbolTool();
    BeginUpdate();
    TVyPoint p0 = Points().GetPoint(0);
    // p1 marks half the height along the angle; mapping both points and measuring them back turns
    // scale and rotation into height and angle, e.g. height 4 scaled by 2 gives height 8.
    TVyPoint p1 = Turned({p0.X + t->Height / 2, p0.Y}, t->Rotangle, p0);
    if (HasTransform()) {
        const TVyMatrix m = GetTransformMatrix();
        p0 = TransformPoint2D(p0, m);
        p1 = TransformPoint2D(p1, m);
    }
    Points().PutPoint(0, p0);
    // Only a positive height is rewritten; a zero or negative height keeps its value.
    if (t->Height > 0) t->Height = 2 * Dist2D(p0, p1);
    t->Rotangle = float(Angle2D(p0, p1));
    ResetTransform();
    EndUpdate();
}

// ---------------------------------------------------------------- drawing

void TVyPlace::DrawMarker(TVyGrapher &grapher, QPainter &canvas, const TVyPoint &p0, double size)
{
    const TPoint d = grapher.WorldToScreen(p0);
    // The marker's half size is half the on-screen size, kept within 2 to 64 pixels.
    const int half =
        std::max(2, int(std::min(std::fabs(grapher.WorldFloatDistToScreenY(size)) / 2, 64.0)));
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(Qt::black, 1));
    canvas.drawRect(d.X - half, d.Y - half, 2 * half, 2 * half);
    canvas.drawLine(d.X - half, d.Y, d.X + half, d.Y);
    canvas.drawLine(d.X, d.Y - half, d.X, d.Y + half);
    canvas.restore();
}

void TVyPlace::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                    const QRegion *clipRegion)
{
    if (Points().Count() < 1) return;
    TVySymbolTool *t = SymbolTool();
    const double h = grapher.SizeToWorld(t->Height);
    // A height that converts to zero draws nothing.
    if (h == 0) return;

    TVyPoint p0 = Points().GetPoint(0);
    TVyPoint p1 = Turned({p0.X + h / 2, p0.Y}, t->Rotangle, p0);
    if (HasTransform()) {
        const TVyMatrix pending = GetTransformMatrix();
        p0 = TransformPoint2D(p0, pending);
        p1 = TransformPoint2D(p1, pending);
    }
    // size is the full drawn height after the pending transform; the visibility box reaches a
    // whole size out on each side of the point.
    const double size = 2 * Dist2D(p0, p1);
    const double angle = Angle2D(p0, p1);
    const TVyRect box{p0.X - size, p0.Y - size, p0.X + size, p0.Y + size};

    // Without a library, or with a library whose load failed, a plain
    // marker shows where the place is.
    TVySymbols *library = GlobalSymbols();
    if (!library || library->Count() == 0) {
        if (IsBoxVisible(box, clip, GlobalPreferences().MinVisiblePermille))
            DrawMarker(grapher, canvas, p0, size);
        return;
    }
    const unsigned index = uint16_t(t->Index);
    // The index is taken as 16-bit unsigned, and one past the last symbol falls back to symbol 0,
    // e.g. index 12 with 10 symbols draws symbol 0.
    TVySymbol &symbol = library->Items(index <= unsigned(library->Count() - 1) ? int(index) : 0);
    if (symbol.Count() == 0) return;

    // The chosen member's own text goes into kept and the place text replaces it for this draw;
    // kept is put back on both the normal and the error path, so the library symbol ends
    // unchanged.
    TVyEntity *label = FText.isEmpty() ? nullptr : LabelMember(symbol);
    QByteArray kept;
    if (label) {
        TextAccess()[label->EntityID()].Get(*label, kept);
        TextAccess()[label->EntityID()].Set(*label, FText);
    }
    try {
        const TVyRect e = symbol.Extent();
        const double extent = std::max(e.X2 - e.X1, e.Y2 - e.Y1);
        // The symbol's larger side is fitted to size, e.g. 20 by 10 with size 5 gives 0.25, and an
        // empty extent keeps scale 1; the shift moves the symbol centre onto the point.
        const double scale = extent > 0 ? size / extent : 1;
        const TVyPoint c = symbol.Centre();
        const TVyMatrix m = BuildTransformMatrix2D(scale, scale, angle, p0.X - c.X, p0.Y - c.Y, c);
        if (IsBoxVisible(box, clip, GlobalPreferences().MinVisiblePermille)) {
            // Selection mode draws the symbol normally and, except on a printer, adds a grip-sized
            // square at the point.
            symbol.Draw(grapher, canvas, clipRegion, m, mode == dmSelection ? dmNormal : mode,
                        clip);
            if (mode == dmSelection && !grapher.ForPrinter) {
                const int g = GlobalPreferences().GripSize / 2;
                const TPoint d = grapher.WorldToScreen(p0);
                canvas.setBrush(Qt::NoBrush);
                canvas.setPen(QPen(VyToQColor(GlobalPreferences().SelectionPen.Color), 1));
                canvas.drawRect(d.X - g, d.Y - g, 2 * g, 2 * g);
            }
        }
    } catch (...) {
        if (label) TextAccess()[label->EntityID()].Set(*label, kept);
        throw;
    }
    if (label) TextAccess()[label->EntityID()].Set(*label, kept);
}
