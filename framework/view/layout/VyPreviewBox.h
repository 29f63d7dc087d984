// TVyPreviewBox: the view of one sheet of paper (page layout and print
// preview). It owns its page map, a TVyCAD with the single layer "A0",
// whose entities are the sheet's contents (map frames, texts, lines...).
// Around them it draws the paper, its shadow, the printer margins and a
// grid clipped to the paper. Page coordinates are inches: the paper spans
// X from 0 to its width and Y from minus its height to 0.
//
// Map frames (TVyPreviewEntity) name one map of GISList by index; the box
// installs the frame host through which the frames find and draw it.
#pragma once

#include <QString>

#include <memory>

#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/layout/VyCustomPaper.h"
#include "framework/view/layout/VyGISList.h"
#include "framework/view/views/VyScaleUnits.h"

class QPrinter;
class TVyCAD;

inline constexpr const char *SPrinterIsBusy = "Printer is busy";
inline constexpr const char *SWrongDrawBoxIndex = "Wrong Index in DrawBoxList";

// Outline and fill of the paper and its shadow (Windows RGB colours).
struct TVyLayoutPen {
    bool Solid = true;
    TColor Color = 0x000000;
};
struct TVyLayoutBrush {
    bool Solid = true;
    TColor Color = 0xFFFFFF;
};

enum TVyPaperOrientation { poPortrait, poLandscape };

class TVyPreviewBox : public TVyBaseDrawBox {
public:
    explicit TVyPreviewBox(QWidget *parent = nullptr);
    ~TVyPreviewBox() override;

    // ---- the sheet's contents
    TVyCAD &PageMap() { return *page_; }
    TVyGISList &GISList() { return gisList_; }
    void SetGISList(const TVyGISList &list) { gisList_.Assign(list); }
    TVyCustomPaperList &CustomPaperList() { return papers_; }
    void SetCustomPaperList(const TVyCustomPaperList &list) { papers_.Assign(list); }

    // ---- paper
    const QString &PaperSize() const { return paperSize_; }
    void SetPaperSize(const QString &name) { paperSize_ = name; }
    double GetPaperWidth() const;
    double GetPaperHeight() const;
    void SetPaperWidth(double value);
    void SetPaperHeight(double value);
    TVyPaperOrientation Orientation() const { return orientation_; }
    void SetOrientation(TVyPaperOrientation value);
    TVyScaleUnits PaperUnits() const { return paperUnits_; }
    void SetPaperUnits(TVyScaleUnits value);
    double LeftMargin() const { return margins_[0]; }
    double TopMargin() const { return margins_[1]; }
    double RightMargin() const { return margins_[2]; }
    double BottomMargin() const { return margins_[3]; }
    double PrintableWidth() const;
    double PrintableHeight() const;
    double UnitsToInches(double x) const;
    double InchesToUnits(double x) const;
    bool ShowPrinterMargins = true;
    bool ProportionalMargins = true;
    bool ShowShadow() const { return showShadow_; }
    void SetShowShadow(bool value);
    const TVyLayoutPen &PaperPen() const { return paperPen_; }
    const TVyLayoutBrush &PaperBrush() const { return paperBrush_; }
    const TVyLayoutPen &ShadowPen() const { return shadowPen_; }
    const TVyLayoutBrush &ShadowBrush() const { return shadowBrush_; }
    void SetPaperPen(const TVyLayoutPen &value) { paperPen_ = value; }
    void SetPaperBrush(const TVyLayoutBrush &value) { paperBrush_ = value; }
    void SetShadowPen(const TVyLayoutPen &value) { shadowPen_ = value; }
    void SetShadowBrush(const TVyLayoutBrush &value) { shadowBrush_ = value; }
    QString About() const { return QStringLiteral("VyGIS Preview 2.0"); }

    // Reads the installed printer's paper and resolves PaperSize. Without
    // a printer the printer paper keeps its size, A4 when it had none.
    void UpdatePrinterPaper();
    // The same with a given printer (a PDF printer in tests).
    void UpdatePrinterPaper(QPrinter &printer);
    // Paper, shadow and margin lines from the paper size and margins.
    void UpdatePaperShapes();
    const TVyRect &PaperRect() const { return paperRect_; }
    const TVyRect &ShadowRect() const { return shadowRect_; }
    // Empties the sheet: a page map with the one layer "A0", current.
    void ResetLayout();
    void ZoomToPaper();

    // ---- map frames
    // Adds a frame of map index at (left, top), width x height, scale
    // paperLength : mapLength, showing the map about (cx, cy) (centred) or
    // from (cx, cy) as its top-left corner.
    void AddMapPreview(int index, bool centred, double left, double top, double width,
                       double height, double paperLength, double mapLength, double cx, double cy);

    // ---- printing
    // The sheet on one printer page at its nominal scale (VySheetPrinting.h):
    // what lies in the printer's unprintable border is cut off. Raises
    // "Printer is busy" while another print job of the program runs.
    void Print(QPrinter &printer);
    int PagesAcross() const;
    int PagesDown() const;
    int PageCount() const { return PagesAcross() * PagesDown(); }
    TVyRect GetPageRect(int index) const;
    // Minor and major ruler spacings in inches.
    void GetRulerIntervals(double &minor, double &major) const;

    // The bitmap lent to the frames' drawings of pictures.
    QImage *WorkingBitmap() { return &MutableBitmap(); }

    // ---- drawing
    void RegenRect(const TVyRect &rect) override;
    // The page grid: dashed lines clipped to the paper (drawn into the
    // bitmap before the sheet's contents, not over them).
    void DrawGrid(const TVyRect &window, QPainter *canvas) override;

private:
    // Without a printer the printer paper keeps its size.
    void ReadPrinterPaper(QPrinter *printer);
    void DrawPaper(QPainter &canvas, const TVyRect &window);
    QRect DeviceBox(const TVyRect &r);

    std::unique_ptr<TVyCAD> page_;
    TVyGISList gisList_;
    TVyCustomPaperList papers_;
    QString paperSize_ = QStringLiteral("Printer");
    double printerWidth_ = 0, printerHeight_ = 0;
    double customWidth_ = 0, customHeight_ = 0;
    double margins_[4] = {0, 0, 0, 0};
    TVyPaperOrientation orientation_ = poPortrait;
    TVyScaleUnits paperUnits_ = suInches;
    bool showShadow_ = true;
    TVyLayoutPen paperPen_;
    TVyLayoutBrush paperBrush_;
    TVyLayoutPen shadowPen_;
    TVyLayoutBrush shadowBrush_{true, 0x000000};
    TVyRect paperRect_ = NullRect;
    TVyRect shadowRect_ = NullRect;
    TVyRect marginLines_[4] = {NullRect, NullRect, NullRect, NullRect};
    double fittedWidth_ = 0;
    bool drawingGrid_ = false;
};
