// TVyAccuDraw: the drawing compass of the command line. While an action
// that accepts it is current, a compass shows at an origin (the last point
// entered, or the view centre before any point), its axes optionally
// turned along the last segment. It constrains the point of the next click:
// near the origin to the origin, near an axis to the axis, near the length
// of the last segment to that distance, and to the values typed on the
// AccuDraw toolbox (delta X / delta Y along the compass axes, or a distance
// and an angle in polar mode).
//
// Drawing: the compass and the hint lines are inverted shapes (not-xor, so
// a colour shows as itself on white) over the
// view. DrawCompass and DrawEntities toggle them ("drawing twice removes
// it") and invalidate the view; the command line's paint route draws
// whatever is toggled on (Paint), so the shapes survive every repaint and
// vanish as soon as they are toggled off.
//
// Points fed by the program or typed at the command line are exact: the
// command line does not pass them through the compass (only the cursor is
// constrained). A locked value always wins over the axis and same-distance
// snaps.
#pragma once

#include <QPointer>
#include <Qt>

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/model/core/VyTypes.h"

class QPainter;
class TVyBaseDrawBox;
class TVyCmdLine;

// One hint line: a polyline of one or more two-point parts, plain (dotted,
// width 1) or highlighted (solid, width 2), drawn in SnapColor.
struct TVyAccuDrawHint {
    std::vector<TVyPoint> Points;  // pairs: part k runs from 2k to 2k + 1
    bool Highlight = false;
};

class TVyAccuDraw {
public:
    explicit TVyAccuDraw(TVyCmdLine *cmdLine);
    ~TVyAccuDraw();
    TVyAccuDraw(const TVyAccuDraw &) = delete;
    TVyAccuDraw &operator=(const TVyAccuDraw &) = delete;

    // ---- published settings (writers store only; they redraw nothing)
    int PenWidth = 1;
    bool ReshapeAdvance = false;
    bool SnapUnRotated = true;
    bool Enabled = true;
    int Width = 80;                // pixels
    TColor XAxisColor = 0x0000FF;  // clRed
    TColor YAxisColor = 0x00FF00;  // clLime
    TColor HiliteColor = 0x000000;
    TColor FrameColor = 0xFF0000;  // clBlue
    TColor SnapColor = 0x000000;
    bool SnapToAxis = true;
    uint8_t Tolerance = 10;  // pixels
    bool RotateToSegments = true;
    bool SnapSameDistance = true;
    bool CtrlAltSuspend = true;

    // ---- state
    TVyCmdLine *CmdLine = nullptr;
    // Rectangular: delta X / delta Y along the compass axes; polar:
    // distance (world units) / angle in radians counted from Rotation.
    double XLock = 0;
    double YLock = 0;
    bool XLocked = false;
    bool YLocked = false;
    double LastDistance = 0;  // 0: no same-distance snap
    std::vector<TVyAccuDrawHint> HintEntities;
    bool AxisSnapped = false;
    bool DistanceSnapped = false;
    bool Constrained = false;
    TVyPoint Unconstrained = InvalidPoint;

    bool Showing() const { return showing_; }
    bool PolarMode() const { return polarMode_; }
    TVyPoint Origin() const { return origin_; }
    double Rotation() const { return rotation_; }

    // ---- operations
    void SetShowing(bool value);
    void SetOrigin(const TVyPoint &point, double angle);
    void ResetRotation() { SetOrigin(origin_, 0); }
    void RotateToSegment(const TVyPoint &p1, const TVyPoint &p2, bool atStart);
    void SetPolarMode(bool value);
    void ClearLocks();
    // Fires the command line's OnAccuDrawChange.
    void Changed();
    // The values the toolbox shows for the present snapped point.
    void GetDeltas(double &d1, double &d2);
    // The constraint of the raw cursor point (the command line's
    // CurrentPoint).
    void ConstrainPoint(TVyPoint &p);
    // Toggles the compass on the active view.
    void DrawCompass();
    // Builds the hint lines for the present snapped point and draws them.
    void UpdateEntities();
    // Toggles every hint line.
    void DrawEntities(bool reverse);
    void EraseEntities();
    // AccuSnap's hand-overs on a click. Parallel: the axes turn along the
    // snapped segment and the next points lie on the parallel through the
    // origin (angle locked to 0). Perpendicular: the origin moves to the
    // foot F, turned along the segment, and the next points lie on the
    // perpendicular through F (delta X locked to 0).
    void HandOverParallel(double segmentAngle);
    void HandOverPerpendicular(const TVyPoint &foot, double segmentAngle);
    // A point taken from elsewhere (AccuSnap, guidelines, grid) moved onto
    // the lock line, noting Constrained and Unconstrained; false (p
    // unchanged) when nothing is locked.
    bool ProjectOntoLock(TVyPoint &p);

    // The shapes toggled on for view, drawn inverted (the command line's
    // paint route).
    void Paint(TVyBaseDrawBox &view, QPainter &canvas) const;
    bool CompassDrawn() const { return compass_.Drawn; }
    bool EntitiesDrawn() const { return hintsDrawn_; }

    // ---- hooks
    // What AccuSnap holds (set by the command line when it has AccuSnap):
    // a snap in force, and whether a point is its snap or track point.
    std::function<bool()> AccuSnapHasSnap;
    std::function<bool(const TVyPoint &)> IsAccuSnapPoint;
    // CTRL and ALT as held now (the system's state unless replaced).
    std::function<Qt::KeyboardModifiers()> QueryModifiers;

private:
    struct TCompass {
        bool Drawn = false;
        QPointer<TVyBaseDrawBox> View;
        TVyPoint Origin = InvalidPoint;
        double Rotation = 0;
        bool Polar = false;
        int Width = 80, Tolerance = 10, PenWidth = 1;
        TColor XColor = 0, YColor = 0, HiliteColor = 0, FrameColor = 0;
    };
    void PaintCompass(TVyBaseDrawBox &view, QPainter &canvas) const;
    void PaintHints(TVyBaseDrawBox &view, QPainter &canvas) const;
    void HideForChange();

    bool showing_ = false;
    bool polarMode_ = false;
    TVyPoint origin_ = InvalidPoint;
    double rotation_ = 0;
    TCompass compass_;
    bool hintsDrawn_ = false;
    QPointer<TVyBaseDrawBox> hintsView_;
    TColor hintsColor_ = 0;
};
