/*
 * Draws the page-layout map frame, stores its record and handles its nine box handles. Draw first
 * draws the rectangle. In normal mode it then finds the map through the file-global host and
 * builds a frame grapher that maps the shown map window onto the frame's screen box. It clips that
 * window against the request and hands the result to the host. The scale is FDrawingUnits /
 * FPlottedUnits map units per page unit: SetWindow derives both terms, and each draw rewrites
 * FShownWindow.
 */
#include "framework/model/entities/VyPreviewEntity.h"

#include <QPainter>

#include <cmath>
#include <cstring>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyMessageFont.h"
#include "framework/model/entities/VyBoxHandles.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VyPreferences.h"

namespace {
// Not owned and shared by every frame. While it is null, FindGIS answers none and frames draw only
// their rectangle.
TVyPreviewFrameHost *host = nullptr;

// Compares raw bytes rather than doubles, so a field equal only by value but with another bit
// pattern does not match.
bool IsNullRectBits(const TVyRect &r)
{
    static const TVyRect zero = NullRect;
    return std::memcmp(&r.X1, &zero.X1, sizeof(double)) == 0 &&
           std::memcmp(&r.Y1, &zero.Y1, sizeof(double)) == 0 &&
           std::memcmp(&r.X2, &zero.X2, sizeof(double)) == 0 &&
           std::memcmp(&r.Y2, &zero.Y2, sizeof(double)) == 0;
}

void WriteRect(TVyStream &s, const TVyRect &r)
{
    s.WriteDouble(r.X1);
    s.WriteDouble(r.Y1);
    s.WriteDouble(r.X2);
    s.WriteDouble(r.Y2);
}

// Reads in the same X1, Y1, X2, Y2 order that WriteRect writes.
TVyRect ReadRect(TVyStream &s)
{
    TVyRect r;
    r.X1 = s.ReadDouble();
    r.Y1 = s.ReadDouble();
    r.X2 = s.ReadDouble();
    r.Y2 = s.ReadDouble();
    return r;
}

// Restores the two drawing preferences a printed frame changes.
struct TPrintPrefsGuard {
    // Only when printing: it shows every text and drops the minimum-visibility threshold; the
    // destructor restores the saved values, also when drawing unwinds through an exception.
    explicit TPrintPrefsGuard(bool active) : active_(active)
    {
        if (!active_) return;
        TVyPreferences &p = GlobalPreferences();
        permille_ = p.MinVisiblePermille;
        texts_ = p.ShowTexts;
        p.MinVisiblePermille = 0;
        p.ShowTexts = true;
    }
    ~TPrintPrefsGuard()
    {
        if (!active_) return;
        TVyPreferences &p = GlobalPreferences();
        p.MinVisiblePermille = permille_;
        p.ShowTexts = texts_;
    }
    bool active_;
    int32_t permille_ = 0;
    bool texts_ = true;
};
}  // namespace

void SetPreviewFrameHost(TVyPreviewFrameHost *value)
{
    host = value;
}

TVyPreviewFrameHost *PreviewFrameHost()
{
    return host;
}

TVyPreviewEntity::TVyPreviewEntity(int nPoints, bool canGrow) : TVyRectangle(nPoints, canGrow) {}

TVyPreviewEntity::TVyPreviewEntity(const TVyPoint &corner1, const TVyPoint &corner2,
                                   uint8_t printMode, int32_t gisIndex)
    : TVyRectangle(corner1, corner2), FGISIndex(gisIndex), FPrintMode(printMode)
{}

TVyRect TVyPreviewEntity::NormalBox() const
{
    const TVyVector &p = Points();
    // With fewer than two corners, the list's extension stands in for the box.
    if (p.Count() < 2) return p.Extension();
    return ReorderRect2D({p.GetPoint(0).X, p.GetPoint(0).Y, p.GetPoint(1).X, p.GetPoint(1).Y});
}

// ---------------------------------------------------------------- record

void TVyPreviewEntity::SaveToStream(TVyStream &s)
{
    // The preview fields follow the rectangle's record in this order, and LoadFromStream reads
    // them in the same order, so both must change together.
    TVyRectangle::SaveToStream(s);
    s.WriteInt32(FGISIndex);
    s.WriteDouble(FPlottedUnits);
    s.WriteDouble(FDrawingUnits);
    s.WriteByte(FPaperUnits);
    s.WriteBool(FPrintFrame);
    s.WriteByte(FPresentation);
    WriteRect(s, FMapWindow);
    WriteRect(s, FShownWindow);
    s.WriteByte(FPrintMode);
}

void TVyPreviewEntity::LoadFromStream(TVyStream &s)
{
    TVyRectangle::LoadFromStream(s);
    FGISIndex = s.ReadInt32();
    FPlottedUnits = s.ReadDouble();
    FDrawingUnits = s.ReadDouble();
    FPaperUnits = s.ReadByte();
    FPrintFrame = s.ReadBool();
    FPresentation = s.ReadByte();
    FMapWindow = ReadRect(s);
    FShownWindow = ReadRect(s);
    FPrintMode = s.ReadByte();
}

QString TVyPreviewEntity::AsString()
{
    // The script line carries the corners, the index, the scale, the print-frame flag and the map
    // window, but not the paper units, presentation, shown window or print mode.
    return QStringLiteral("Preview %1,%2,%3,%4,%5,%6,%7,%8,%9")
        .arg(Points().AsString())
        .arg(FGISIndex)
        .arg(ScriptReal(FPlottedUnits), ScriptReal(FDrawingUnits),
             QString::fromLatin1(BooleanNames[FPrintFrame ? 1 : 0]), ScriptReal(FMapWindow.X1),
             ScriptReal(FMapWindow.Y1), ScriptReal(FMapWindow.X2), ScriptReal(FMapWindow.Y2));
}

// ---------------------------------------------------------------- the map

TVyBaseGIS *TVyPreviewEntity::FindGIS()
{
    if (!Owner() || !host) return nullptr;
    TVyBaseGIS *gis = host->FindGIS(Owner(), FGISIndex);
    // A NullRect map window is replaced by the map's last view the first time the map is found,
    // and later draws keep that window.
    if (gis && IsNullRectBits(FMapWindow) && gis->MapInfo())
        gis->MapInfo()->GetLastView(FMapWindow);
    return gis;
}

bool TVyPreviewEntity::SetWindow(const TVyRect &w)
{
    // Rejects X1 >= X2 or Y1 >= Y2, and NaN too, because comparisons with NaN are false.
    if (!(w.X1 < w.X2) || !(w.Y1 < w.Y2)) {
        ReportFailure(QString::fromLatin1(SPreviewCornersWrong));
        return false;
    }
    FMapWindow = w;
    // Larger map side against smaller frame side. Example: a window 0..500 by 0..300 in a frame of
    // 200 by 100 gives DrawingUnits 500 and PlottedUnits 100, so 5 map units per page unit.
    FDrawingUnits = std::max(w.X2 - w.X1, w.Y2 - w.Y1);
    const TVyRect b = NormalBox();
    FPlottedUnits = std::min(b.X2 - b.X1, b.Y2 - b.Y1);
    return true;
}

std::unique_ptr<TVyGrapher> TVyPreviewEntity::CreateFrameGrapher(const TVyGrapher &grapher)
{
    const TVyRect f = NormalBox();
    const double w = f.X2 - f.X1, h = f.Y2 - f.Y1;
    // t is map units per page unit. The shown window hangs from the map window's upper-left corner
    // and spans the frame size times t. With t = 5, a 200 by 100 frame and a window from (0, ...)
    // up to Y2 = 300, it shows (0, -200)-(1000, 300).
    const double t = FDrawingUnits / FPlottedUnits;
    FMapWindow = ReorderRect2D(FMapWindow);
    FShownWindow = {FMapWindow.X1, FMapWindow.Y2 - h * t, FMapWindow.X1 + w * t, FMapWindow.Y2};
    auto g = std::make_unique<TVyGrapher>();
    g->Assign(grapher);
    g->History.Clear();
    const TRect d = grapher.WorldRectToScreen(f);
    // Takes min/max because the world-to-screen step can flip the Y order of the box.
    g->SetViewport(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom), std::max(d.Left, d.Right),
                   std::max(d.Top, d.Bottom));
    g->SetWindow(FShownWindow.X1, FShownWindow.X2, FShownWindow.Y1, FShownWindow.Y2);
    g->SetViewTo(FShownWindow);
    return g;
}

// ---------------------------------------------------------------- drawing

void TVyPreviewEntity::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                            TVyDrawMode mode, const QRegion *clipRegion)
{
    TVyRectangle::Draw(grapher, canvas, clip, mode, clipRegion);
    // Handle, rubber and selection modes draw only the rectangle.
    if (mode != dmNormal) return;
    TVyBaseGIS *gis = FindGIS();
    // A zero scale term would divide by zero in CreateFrameGrapher.
    if (!gis || FDrawingUnits == 0 || FPlottedUnits == 0) return;
    // A damaged record (a scale or window that is not a finite number)
    // draws only its rectangle.
    const TVyRect &w = FMapWindow;
    if (!std::isfinite(FDrawingUnits / FPlottedUnits) || !std::isfinite(w.X1) ||
        !std::isfinite(w.Y1) || !std::isfinite(w.X2) || !std::isfinite(w.Y2))
        return;
    const bool printing = grapher.ForPrinter != 0;
    // A draft frame on screen shows the map's file name, centred and inset by one pixel, instead
    // of the map; a printer always gets the map.
    if (!printing && FPresentation == ppDraft) {
        const TRect d = grapher.WorldRectToScreen(NormalBox());
        QRect r = QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                        QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
        r.adjust(1, 1, -1, -1);
        canvas.save();
        canvas.setFont(NewMessageFont());
        canvas.drawText(r, Qt::AlignCenter | Qt::TextSingleLine,
                        QStringLiteral("<%1>").arg(gis->FileName()));
        canvas.restore();
        return;
    }
    const std::unique_ptr<TVyGrapher> g = CreateFrameGrapher(grapher);
    const TVyRect view = g->Window();
    // The clip goes to the screen through the page grapher, comes back to map units through the
    // frame grapher, and is then intersected with the frame's window; an empty intersection draws
    // nothing.
    const TVyRect c = g->ScreenRectToWorld(grapher.WorldRectToScreen(clip));
    const TVyRect cn = ReorderRect2D(c);
    const TVyRect box{std::max(view.X1, cn.X1), std::max(view.Y1, cn.Y1), std::min(view.X2, cn.X2),
                      std::min(view.Y2, cn.Y2)};
    if (box.X1 > box.X2 || box.Y1 > box.Y2) return;
    // Lives until DrawMap returns, so the print preferences cover the whole map draw and no more.
    TPrintPrefsGuard prefs(printing);
    host->DrawMap(Owner(), *gis, box, *g, canvas, clipRegion, FPrintMode);
}

// ---------------------------------------------------------------- handles

std::unique_ptr<TVyVector> TVyPreviewEntity::GetControlPoints(TVyGrapher *)
{
    auto v = std::make_unique<TVyVector>(9);
    AddBoxHandles(*v, NormalBox());
    return v;
}

TVyControlPointType TVyPreviewEntity::GetControlPointType(int index) const
{
    // Index 8 is the move handle that UpdateControlPoint treats as the centre; indices 0 to 7
    // reshape the box.
    return index == 8 ? cptMove : cptNode;
}

void TVyPreviewEntity::UpdateControlPoint(int index, const TVyPoint &p, TVyGrapher *)
{
    // Out-of-range indices, and a frame without two corners, are ignored.
    if (index < 0 || index > 8 || Points().Count() < 2) return;
    TVyRect r = NormalBox();
    // Handles run round the box from corner (X1, Y1): even indices are corners, odd ones edges.
    // Index 8 moves the centre onto p; for example, box 0..10 by 0..4 with p at (8, 2) shifts by
    // (3, 0).
    switch (index) {
    case 0: r.X1 = p.X, r.Y1 = p.Y; break;
    case 1: r.Y1 = p.Y; break;
    case 2: r.X2 = p.X, r.Y1 = p.Y; break;
    case 3: r.X2 = p.X; break;
    case 4: r.X2 = p.X, r.Y2 = p.Y; break;
    case 5: r.Y2 = p.Y; break;
    case 6: r.X1 = p.X, r.Y2 = p.Y; break;
    case 7: r.X1 = p.X; break;
    case 8: {
        const double dx = p.X - (r.X1 + r.X2) / 2, dy = p.Y - (r.Y1 + r.Y2) / 2;
        r = {r.X1 + dx, r.Y1 + dy, r.X2 + dx, r.Y2 + dy};
        break;
    }
    }
    // Events stay off across both corner writes and are switched back on before an exception from
    // PutPoint is rethrown; UpdateExtension then runs once.
    Points().DisableEvents = true;
    try {
        Points().PutPoint(0, {r.X1, r.Y1});
        Points().PutPoint(1, {r.X2, r.Y2});
    } catch (...) {
        Points().DisableEvents = false;
        throw;
    }
    Points().DisableEvents = false;
    UpdateExtension();
}
