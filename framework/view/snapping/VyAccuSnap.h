// AccuSnap, the object-snap aid of the command line. While an action that
// accepts snapping is current, every mouse move with no button held
// searches around the cursor for the standing snap kind (or the one-shot
// override chosen on the toolbox) and marks the point found with a glyph:
// unfocused when it first appears, focused from the next move near it.
// While the focused glyph shows, the command line's snapped point is the
// snap point. SHIFT over a focused vertex snap toggles a vertex reference;
// the references give alignment and extension tracking lines, and the
// foot or crossing near the cursor becomes the track point.
//
// The glyph, the marks, the tracking lines and the highlight are overlay
// items of the active view (drawn over every paint of the view, removed
// by dropping the item), so a repaint shows each of them exactly once.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/model/core/VyTypes.h"
#include "framework/view/snapping/VyOsnapSetting.h"
#include "framework/view/snapping/VyVertexRefList.h"

class TVyBaseDrawBox;
class TVyBaseLayer;
class TVyCmdLine;
class TVyPolyLine;
class QPainter;

// What AccuSnap reads from AccuDraw (the command line's AccuDraw sets
// these; without it there is no origin, the colour is black and the
// compass 80 pixels wide).
struct TVyAccuSnapAccuDrawLink {
    std::function<TVyPoint()> Origin;
    std::function<uint32_t()> SnapColor;  // Windows RGB
    std::function<int()> Width;
};

// The glyph shown at a snap point.
enum class TVySnapGlyph : uint8_t { None, Focused, Unfocused };

class TVyAccuSnap {
public:
    explicit TVyAccuSnap(TVyCmdLine *cmdLine);
    ~TVyAccuSnap();
    TVyAccuSnap(const TVyAccuSnap &) = delete;
    TVyAccuSnap &operator=(const TVyAccuSnap &) = delete;

    // ---- properties
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    TVyOSNAPSetting OsnapSetting() const { return FOsnapSetting; }
    void SetOsnapSetting(TVyOSNAPSetting value);
    TVyOSNAPSetting OverrideOsnapSetting() const { return FOverrideOsnapSetting; }
    void SetOverrideOsnapSetting(TVyOSNAPSetting kind);
    bool OverrideActive() const { return FOverrideActive; }
    void SetOverrideActive(bool value);
    // The override while it is active, else the standing kind.
    TVyOSNAPSetting CurrentOsnapSetting() const;
    // Fires the command line's OnAccuSnapChange.
    void Changed();

    uint8_t Sensitivity = 100;  // percent of the preferences' aperture for the focus test
    uint8_t SnapDivisor = 2;
    bool CtrlShiftSuspend = true;
    bool HiliteEntity = true;
    bool VertexSnapEnabled = true;
    bool CSDisabled = false;
    QString SnapLayerName;  // when set, the only layer searched

    // ---- the mouse-move steps
    void UpdateSnap();
    void UpdateTracking();
    // The focused glyph shows, or tracking gave a point.
    bool HasSnap() const;
    void HideSnap();
    void DrawGlyph(bool show);
    void DrawSnapEntities(bool reverse);
    void EraseSnapEntities();
    void ClearSnap();
    // Hides the glyph and the tracking lines and forgets the track point
    // (a point typed at the command line is not snapped).
    void DropSnap();

    // ---- state
    TVyVertexRefList &VertexRefs() { return *FVertexRefs; }
    int SnapEntityCount() const;
    TVyPolyLine *SnapEntity(int index) const;
    TVySnapGlyph Glyph() const { return FGlyph; }
    int GlyphX() const { return FGlyphX; }
    int GlyphY() const { return FGlyphY; }
    TVyOSNAPSetting GlyphKind() const { return FGlyphKind; }
    TVyPoint SnapPoint() const { return FSnapPoint; }
    TVyPoint TrackPoint() const { return FTrackPoint; }
    TVyBaseLayer *SnapLayer() const { return FSnapLayer; }
    int32_t SnapRecno() const { return FSnapRecno; }
    bool EntityHilited = false;
    TVyPoint RefSegStart = InvalidPoint;
    TVyPoint RefSegEnd = InvalidPoint;
    bool ParallelPending = false;
    bool Busy() const { return FBusy; }
    TVyCmdLine *CmdLine() const { return FCmdLine; }

    // The modifier keys at the moment of the search; the command line sets
    // them from each mouse event.
    Qt::KeyboardModifiers KeyState;
    TVyAccuSnapAccuDrawLink AccuDraw;

    // Overlay ids on the view.
    static constexpr int GlyphOverlay = 0x5A60;
    static constexpr int HiliteOverlay = 0x5A61;
    static constexpr int TrackOverlay = 0x5A62;
    static constexpr int MarksOverlay = 0x5A63;

    // AccuDraw's origin (InvalidPoint without one) and SnapColor.
    TVyPoint AccuDrawOrigin() const;
    uint32_t SnapColor() const;
    // The vertex list changed: its marks are shown anew.
    void MarksChanged();

private:
    void ToggleVertexRef(TVyBaseLayer *layer, int32_t recno, int32_t vertexIndex,
                         const TVyPoint &p);
    void SetHilite(bool on);
    TVyBaseDrawBox *View() const;
    // Puts an overlay item on view (dropping it from where it was) or
    // drops it; the view is repainted.
    void PlaceOverlay(int id, TVyBaseDrawBox *view, std::function<void(QPainter &)> draw);
    void DropOverlay(int id);
    QPointer<TVyBaseDrawBox> &OverlayView(int id);

    TVyCmdLine *FCmdLine;
    bool FEnabled = true;
    TVyOSNAPSetting FOsnapSetting = osEndPoint;
    TVyOSNAPSetting FOverrideOsnapSetting = osEndPoint;
    bool FOverrideActive = false;
    std::unique_ptr<TVyVertexRefList> FVertexRefs;
    struct TSnapEntities {
        std::vector<std::unique_ptr<TVyPolyLine>> Items;
        bool Drawn = false;  // their overlay item is on a view
    };
    std::unique_ptr<TSnapEntities> FSnapEntities;
    int FGlyphX = 0;
    int FGlyphY = 0;
    TVySnapGlyph FGlyph = TVySnapGlyph::None;
    TVyOSNAPSetting FGlyphKind = osEndPoint;
    TVyPoint FSnapPoint = InvalidPoint;
    TVyPoint FTrackPoint = InvalidPoint;
    TVyBaseLayer *FSnapLayer = nullptr;
    int32_t FSnapRecno = 0;
    bool FBusy = false;
    QPointer<TVyBaseDrawBox> FOverlayViews[4];  // the view of each overlay item
};

// The glyph pictures: SNAP_FOCUSED and SNAP_UNFOCUSED (19 x 19) and one
// picture per snap kind (19 x 17); the bottom-left pixel's colour is
// transparent.
const QImage &SnapGlyphImage(TVySnapGlyph glyph);
const QImage &SnapKindImage(TVyOSNAPSetting kind);
