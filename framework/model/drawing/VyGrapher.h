// The world/device transform of one view, printing pass or page preview:
// world coordinates (map units, Y up) to device pixels (Y down) and back,
// with zoom, fit, the view history, the device resolutions that turn point
// sizes into world distances, a saved canvas state and the work buffers the
// point vector clips and draws with.
#pragma once

#include <QBrush>
#include <QPainter>
#include <QPen>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/model/core/VyRecordList.h"
#include "framework/model/core/VyTypes.h"

class QPaintDevice;
class TVyIntegerList;
class TVyPointList;
class TVyVector;

// Device rectangle as doubles: world X1 maps to Left, world Y2 to Top.
struct TVyViewport {
    double Left = 0.0;
    double Bottom = 0.0;
    double Right = 0.0;
    double Top = 0.0;
};

class TVyGrapher {
public:
    // Reads the screen's logical resolution (96 without a screen). For a
    // printer grapher also the installed printer's resolution, or 300 x 300
    // when no printer is installed.
    explicit TVyGrapher(bool forPrinter = false);
    ~TVyGrapher();
    TVyGrapher(const TVyGrapher &) = delete;
    TVyGrapher &operator=(const TVyGrapher &) = delete;

    // Copies the resolutions, FittedParams, CurrentParams, Viewport and
    // ForPrinter; not the history, the buffers or OnChange.
    void Assign(const TVyGrapher &source);

    // The printer's resolution for a printer grapher, else the screen's.
    int DpiX() const { return ForPrinter ? PrinterDpiX : ScreenDpiX; }
    int DpiY() const { return ForPrinter ? PrinterDpiY : ScreenDpiY; }
    // Takes the resolution of the device drawn on: the printer resolution of
    // a printer grapher, else the screen resolution.
    void SetResolutionsFromDevice(const QPaintDevice &device);

    // Setting the view; each fires OnChange at its end unless stated.
    void SetViewport(double left, double top, double right, double bottom);  // no event
    void FitWindowToRect(double x1, double x2, double y1, double y2);
    void SetWindow(double x1, double x2, double y1, double y2);  // fit, then empty the history
    void SetViewTo(const TVyRect &rect);
    void Zoom(double factor);
    void ReCentre(double x, double y);
    bool CanZoomPrevious() const { return History.Count() > 0; }
    void ZoomPrevious();

    // Conversions; device values are rounded to the nearest integer, halves
    // to even, and clamped to the 32-bit range.
    TPoint WorldToScreen(const TVyPoint &p) const;
    TVyPoint ScreenToWorld(const TPoint &q) const;
    TRect WorldRectToScreen(const TVyRect &r) const;
    TVyRect ScreenRectToWorld(const TRect &r) const;
    double ScreenDistToWorldX(int n) const;
    double ScreenDistToWorldY(int n) const;
    double ScreenFloatDistToWorldY(double d) const;
    int WorldDistToScreenX(double d) const;
    int WorldDistToScreenY(double d) const;
    double WorldFloatDistToScreenY(double d) const;
    double PointsToWorld(double size) const;
    double WorldToPoints(double d) const;
    // A negative size is in points, else world units.
    double SizeToWorld(double size) const;
    double SizeToPoints(double size) const;

    // The current window (visible world box).
    const TVyRect &Window() const { return CurrentParams.Window; }

    // Keeps and restores the painter's pen and brush.
    void SaveCanvasState(const QPainter &canvas);
    void RestoreCanvasState(QPainter &canvas) const;

    // Work buffers of the point vector's clipping and drawing (the painter
    // allocates them with N = 4096 and M = 50). The accessors need
    // BuffersAllocated().
    void AllocateBuffers(int n, int m);
    void ClearBuffers();
    void FreeBuffers();
    bool BuffersAllocated() const { return buffersAllocated_; }
    TVyVector &WorkVector1() { return *workVector1_; }
    TVyVector &WorkVector2() { return *workVector2_; }
    TVyPointList &WorkPoints() { return *workPoints_; }
    TVyIntegerList &WorkParts() { return *workParts_; }
    std::vector<bool> &WorkFlags() { return workFlags_; }

    TVyViewport Viewport;
    uint8_t ForPrinter = 0;
    TVyTransformParamsList History;
    bool RestoringView = false;
    std::function<void(TVyGrapher *sender)> OnChange;
    TVyTransformParams FittedParams{};
    TVyTransformParams CurrentParams{};
    int32_t ScreenDpiX = 96;
    int32_t ScreenDpiY = 96;
    int32_t PrinterDpiX = 0;
    int32_t PrinterDpiY = 0;

private:
    void PushView();
    void Changed();

    QPen savedPen_;
    QBrush savedBrush_;
    QPainter::CompositionMode savedMode_ = QPainter::CompositionMode_SourceOver;
    std::unique_ptr<TVyVector> workVector1_;
    std::unique_ptr<TVyVector> workVector2_;
    std::unique_ptr<TVyPointList> workPoints_;
    std::unique_ptr<TVyIntegerList> workParts_;
    std::vector<bool> workFlags_;
    bool buffersAllocated_ = false;
};
