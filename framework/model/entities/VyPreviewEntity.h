#pragma once
// TVyPreviewEntity (kind idPreview): a map frame on a page layout. The
// frame is the rectangle's two corners in page units; it shows a window of
// one of the maps that the page view lists (by index) at the scale
// PlottedUnits page units : DrawingUnits map units.
//
// The model knows neither the page view nor the painter: the view area
// installs a TVyPreviewFrameHost that finds the map of a frame and draws it
// (framework/view/layout). Without one a frame draws only its rectangle.

#include "framework/model/entities/VyRectangle.h"

#include <memory>

class TVyBaseGIS;

// Presentation of a frame on screen.
enum TVyPreviewPresentation : uint8_t { ppQuality = 0, ppDraft = 1 };

class TVyPreviewEntity;

class TVyPreviewFrameHost {
public:
    virtual ~TVyPreviewFrameHost() = default;
    // The map of the frame: owner is the entity's owner reference (the
    // painter drawing the page), index the frame's GIS index. None when it
    // cannot be found.
    virtual TVyBaseGIS *FindGIS(void *owner, int index) = 0;
    // Draws box (map units) of gis through frameGrapher onto canvas; the
    // working bitmap is that of the page's first view on screen, none on a
    // printer.
    virtual void DrawMap(void *owner, TVyBaseGIS &gis, const TVyRect &box, TVyGrapher &frameGrapher,
                         QPainter &canvas, const QRegion *clipRegion, uint8_t printMode) = 0;
};

// The installed host (not owned); none removes it.
void SetPreviewFrameHost(TVyPreviewFrameHost *host);
TVyPreviewFrameHost *PreviewFrameHost();

inline constexpr const char *SPreviewCornersWrong =
    "Corner coords are wrong !\r\nFirst corner must be at lower left";

class TVyPreviewEntity : public TVyRectangle {
public:
    TVyPreviewEntity(int nPoints = 2, bool canGrow = true);
    TVyPreviewEntity(const TVyPoint &corner1, const TVyPoint &corner2, uint8_t printMode,
                     int32_t gisIndex);

    TVyEntityID EntityID() const override { return idPreview; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    bool CanRotate() override { return false; }
    QString AsString() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    int32_t GISIndex() const { return FGISIndex; }
    void SetGISIndex(int32_t value) { FGISIndex = value; }
    double PlottedUnits() const { return FPlottedUnits; }
    void SetPlottedUnits(double value) { FPlottedUnits = value; }
    double DrawingUnits() const { return FDrawingUnits; }
    void SetDrawingUnits(double value) { FDrawingUnits = value; }
    uint8_t PaperUnits() const { return FPaperUnits; }
    void SetPaperUnits(uint8_t value) { FPaperUnits = value; }
    uint8_t PrintMode() const { return FPrintMode; }
    void SetPrintMode(uint8_t value) { FPrintMode = value; }
    uint8_t Presentation() const { return FPresentation; }
    void SetPresentation(uint8_t value) { FPresentation = value; }
    bool PrintFrame() const { return FPrintFrame; }
    void SetPrintFrame(bool value) { FPrintFrame = value; }
    // The requested map window (NullRect: the map's last view).
    const TVyRect &MapWindow() const { return FMapWindow; }
    void SetMapWindow(const TVyRect &value) { FMapWindow = value; }
    // The map window shown by the last draw.
    const TVyRect &ShownWindow() const { return FShownWindow; }

    // The map shown, or none; a NullRect map window becomes the map's last
    // view.
    TVyBaseGIS *FindGIS();
    // Sets the map window and derives the scale; a window whose first
    // corner is not at the lower left shows the error box and changes
    // nothing (answers false).
    bool SetWindow(const TVyRect &window);
    // A new grapher mapping the shown window onto the frame's device box.
    std::unique_ptr<TVyGrapher> CreateFrameGrapher(const TVyGrapher &grapher);

private:
    TVyRect NormalBox() const;

    int32_t FGISIndex = 0;
    double FPlottedUnits = 0;
    double FDrawingUnits = 0;
    uint8_t FPaperUnits = 0;
    uint8_t FPrintMode = 0;
    uint8_t FPresentation = ppQuality;
    bool FPrintFrame = true;
    TVyRect FMapWindow = NullRect;
    TVyRect FShownWindow = NullRect;
};
