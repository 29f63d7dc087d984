/*
 * Implements a rich-text block entity: two corner points give its rectangle, FLines holds the RTF
 * document line by line, and FFrame caches the closed five-point frame that UpdateExtension
 * rebuilds. In normal drawing the installed page host gives the printable page size in inches; the
 * document is laid out on an offscreen 96 dpi device at that size and the page is scaled into the
 * rectangle's screen box. Rubber-band and selection modes draw only the frame, and other modes
 * nothing. Handle drags edit the axis-aligned box and then rebuild the frame.
 */
#include "framework/model/entities/VyRtfText.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyBoxHandles.h"
#include "framework/model/richtext/VyRtfReader.h"
#include "framework/model/richtext/VyRtfWriter.h"
#include "framework/model/system/VyPreferences.h"

namespace {
// One host for the whole program, not owned; while null, normal drawing draws nothing.
TVyRtfPageHost *pageHost = nullptr;

// The layout resolution of a page: the document is laid out as on a
// 96 dpi device whatever the screen, so that a page holds the same text
// everywhere.
constexpr double LayoutDpi = 96;

const QImage &LayoutDevice()
{
    // Built once on first use; the 1x1 image serves only as a paint device with the layout
    // resolution.
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 96 / 0.0254 is about 3779.53, stored as 3780 dots per metre.
        const int dpm = int(std::lround(LayoutDpi / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return device;
}

// Rounds halves to the even integer.
int RoundEven(double v)
{
    // Under the default rounding mode nearbyint takes halves to even: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(v));
}
}  // namespace

void SetRtfPageHost(TVyRtfPageHost *host)
{
    pageHost = host;
}

TVyRtfPageHost *RtfPageHost()
{
    return pageHost;
}

TVyRtfText::TVyRtfText(int nPoints, bool canGrow)
    : TVyClosedEntity(nPoints, canGrow), FFrame(std::make_unique<TVyVector>(5))
{}

TVyRtfText::TVyRtfText(const TVyPoint &corner1, const TVyPoint &corner2,
                       const QByteArrayList &lines)
    : TVyClosedEntity(2, true), FFrame(std::make_unique<TVyVector>(5))
{
    AddPoints(TVyPointArray{corner1, corner2}, false);
    FLines = lines;
    // Builds the frame from the two corners.
    UpdateExtension();
}

TVyRtfText::~TVyRtfText() = default;

void TVyRtfText::Initialize()
{
    TVyClosedEntity::Initialize();
    // A re-initialised entity gets an empty frame.
    FFrame = std::make_unique<TVyVector>(5);
}

const TVyVector &TVyRtfText::DrawPoints() const
{
    return *FFrame;
}

bool TVyRtfText::IsValid() const
{
    return Points().Count() == 2;
}

void TVyRtfText::UpdateExtension()
{
    TVyClosedEntity::UpdateExtension();
    // The frame is recreated if missing, so DrawPoints always has a vector to return.
    if (!FFrame) FFrame = std::make_unique<TVyVector>(5);
    if (Points().Count() != 2) return;
    const TVyPoint p0 = Points().GetPoint(0), p1 = Points().GetPoint(1);
    // Notifications are off while the frame is refilled, so its changes raise no events.
    FFrame->DisableEvents = true;
    FFrame->Clear();
    FFrame->AddPoint(p0);
    // The frame runs p0, (p0.X, p1.Y), p1, (p1.X, p0.Y), then back to p0 to close.
    FFrame->AddPoint({p0.X, p1.Y});
    FFrame->AddPoint(p1);
    FFrame->AddPoint({p1.X, p0.Y});
    FFrame->AddPoint(p0);
    FFrame->DisableEvents = false;
}

// ---------------------------------------------------------------- record

void TVyRtfText::SaveToStream(TVyStream &s)
{
    TVyClosedEntity::SaveToStream(s);
    // Record layout after the base fields: the line count, then each line's length and bytes;
    // LoadFromStream reads the same order.
    s.WriteInt32(int32_t(FLines.size()));
    for (const QByteArray &line : FLines) {
        s.WriteInt32(int32_t(line.size()));
        s.WriteBytes(line);
    }
    SetStoredSize(StorageSize());
}

void TVyRtfText::LoadFromStream(TVyStream &s)
{
    TVyClosedEntity::LoadFromStream(s);
    const int32_t count = s.ReadInt32();
    // Each line takes at least its four length bytes.
    s.CheckAvailable(count, 4);
    QByteArrayList lines;
    lines.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t length = s.ReadInt32();
        // A zero or negative length gives an empty line and reads no bytes.
        lines << (length > 0 ? s.ReadBytes(length) : QByteArray());
    }
    FLines = std::move(lines);
    // A loaded block keeps its two corners.
    Points().CanGrow = false;
    UpdateExtension();
    SetStoredSize(StorageSize());
}

int TVyRtfText::StorageSize()
{
    // Base size, 4 for the count, then 4 plus the length for each line: lines of 3 and 5 bytes add
    // 4 + 7 + 9 = 20.
    int size = TVyEntity::StorageSize() + 4;
    for (const QByteArray &line : FLines) size += 4 + int(line.size());
    return size;
}

// ---------------------------------------------------------------- document

QByteArray TVyRtfText::Document() const
{
    QByteArray out;
    // Every line, the last included, ends with CR LF.
    for (const QByteArray &line : FLines) out += line + "\r\n";
    return out;
}

void TVyRtfText::ReadInto(QTextDocument &doc) const
{
    ReadRtf(Document(), doc);
}

void TVyRtfText::WriteFrom(const QTextDocument &doc)
{
    FLines = WriteRtf(doc);
}

void TVyRtfText::DrawDocument(QPainter &canvas, const QRectF &target, double pageWidth,
                              double pageHeight) const
{
    QTextDocument doc;
    // The layout measures against the fixed-resolution image, not the screen, so a page holds the
    // same text on every display.
    doc.documentLayout()->setPaintDevice(const_cast<QImage *>(&LayoutDevice()));
    ReadInto(doc);
    // No margin, so the page edges are the text edges.
    doc.setDocumentMargin(0);
    // Page size in layout pixels: 8.5 inches gives 816.
    const double w = RoundEven(LayoutDpi * pageWidth);
    const double h = RoundEven(LayoutDpi * pageHeight);
    // An empty page or target draws nothing.
    if (w <= 0 || h <= 0 || target.width() <= 0 || target.height() <= 0) return;
    doc.setPageSize(QSizeF(w, h));
    canvas.save();
    canvas.translate(target.topLeft());
    // Maps page pixels onto the target: an 816-pixel page into a 408-pixel target scales by 0.5.
    canvas.scale(target.width() / w, target.height() / h);
    // What does not fit on the page is not drawn.
    const QRectF page(0, 0, w, h);
    // An existing clip is narrowed, not replaced.
    canvas.setClipRect(page, canvas.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = page;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&canvas, context);
    canvas.restore();
}

// ---------------------------------------------------------------- drawing

void TVyRtfText::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                      const QRegion *clipRegion)
{
    // Nothing is drawn when texts are hidden, the block is outside the clip, or the document is
    // empty.
    if (!GlobalPreferences().ShowTexts || !RectsOverlap2D(Extent(), clip) || FLines.isEmpty())
        return;
    if (mode == dmRubberPen || mode == dmSelection) {
        DrawClosedShape(*FFrame, grapher, canvas, clip, mode, clipRegion);
        return;
    }
    // Normal drawing also needs a page host and an owner to ask it about.
    if (mode != dmNormal || !pageHost || !Owner()) return;
    double pageWidth = 0, pageHeight = 0;
    if (!pageHost->PrintablePage(Owner(), pageWidth, pageHeight)) return;
    const TRect r = grapher.WorldRectToScreen(Extent());
    // The screen rectangle is normalised, since mapping world to screen can flip Y.
    const QRectF target(QPointF(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom)),
                        QPointF(std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)));
    try {
        DrawDocument(canvas, target, pageWidth, pageHeight);
    } catch (const EVyError &) {
        // A document that does not read draws nothing.
    }
}

// ---------------------------------------------------------------- editing

std::unique_ptr<TVyVector> TVyRtfText::GetControlPoints(TVyGrapher *)
{
    auto v = std::make_unique<TVyVector>(9);
    if (Points().Count() < 2) return v;
    const TVyPoint a = Points().GetPoint(0), b = Points().GetPoint(1);
    // Handles are placed on the normalised box.
    AddBoxHandles(*v,
                  {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
    return v;
}

TVyControlPointType TVyRtfText::GetControlPointType(int index) const
{
    return index == 8 ? cptMove : cptNode;
}

void TVyRtfText::UpdateControlPoint(int index, const TVyPoint &p, TVyGrapher *)
{
    if (Points().Count() < 2) return;
    TVyVector &pts = Points();
    const TVyPoint a = pts.GetPoint(0), b = pts.GetPoint(1);
    double x1 = std::min(a.X, b.X), x2 = std::max(a.X, b.X);
    double y1 = std::min(a.Y, b.Y), y2 = std::max(a.Y, b.Y);
    switch (index) {
    // Indices 0, 2, 4 and 6 move a corner; 1, 3, 5 and 7 move one edge.
    case 0: x1 = p.X, y1 = p.Y; break;
    case 1: y1 = p.Y; break;
    case 2: x2 = p.X, y1 = p.Y; break;
    case 3: x2 = p.X; break;
    case 4: x2 = p.X, y2 = p.Y; break;
    case 5: y2 = p.Y; break;
    case 6: x1 = p.X, y2 = p.Y; break;
    case 7: x1 = p.X; break;
    case 8: {
        // The box is shifted so its centre lands on p: box 0..4 by 0..2 with p = (5,5) gives dx =
        // 3, dy = 4.
        const double dx = p.X - (x1 + x2) / 2, dy = p.Y - (y1 + y2) / 2;
        x1 += dx, x2 += dx, y1 += dy, y2 += dy;
        break;
    }
    default: return;
    }
    // Notifications stay off while both corners change and are turned back on even when PutPoint
    // throws.
    pts.DisableEvents = true;
    try {
        pts.PutPoint(0, {x1, y1});
        pts.PutPoint(1, {x2, y2});
    } catch (...) {
        pts.DisableEvents = false;
        throw;
    }
    pts.DisableEvents = false;
    // The frame is rebuilt from the new corners.
    UpdateExtension();
}
