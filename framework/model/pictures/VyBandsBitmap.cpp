/*
 * Draws a picture entity whose pixels stay in a large BMP, TIFF or BIL file, reading it band by
 * band into the screen rectangle of the entity's box. Draw picks a source: a stream from the bands
 * cache when the preferences enable it, otherwise the file resolved inside the common folder. It
 * hands that source to DrawRaster through borrowed_, which is cleared again when Draw returns.
 * DrawRaster maps the visible part of the box back to source pixels and calls the reader that
 * matches the file's extension. When the raster cannot be drawn, the frame outline in FFrame is
 * drawn instead, crossed when drawError_ records why.
 */
#include "framework/model/pictures/VyBandsBitmap.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/pictures/VyPictureDraw.h"
#include "framework/model/pictures/VyPictureFrame.h"
#include "framework/model/pictures/VyPictureRecord.h"
#include "framework/model/raster/VyBILReader.h"
#include "framework/model/raster/VyBitmapEx.h"
#include "framework/model/raster/VyTiffEx.h"
#include "framework/model/system/VyDrawingCaches.h"
#include "framework/model/system/VyPreferences.h"

#include <QFileInfo>

#include <cmath>

TVyBandsCacheStream::TVyBandsCacheStream(std::unique_ptr<TVyStream> stream)
    : stream_(std::move(stream))
{}

TVyBandsCacheStream::~TVyBandsCacheStream() = default;

TVyBandsBitmap::TVyBandsBitmap(int nPoints, bool canGrow)
    : TVyRectangle(nPoints, canGrow), FFrame(std::make_unique<TVyVector>(5))
{
    // The frame outline has a fixed point count; UpdatePictureFrame fills it from the box's
    // points, and CanGrow false keeps it from being enlarged.
    FFrame->CanGrow = false;
}

TVyBandsBitmap::TVyBandsBitmap(const TVyPoint &c1, const TVyPoint &c2, const QString &fileName)
    : TVyRectangle(c1, c2), FFrame(std::make_unique<TVyVector>(5))
{
    FFrame->CanGrow = false;
    SetFileName(fileName);
    // Computes the extent and the frame from the two corners so the new entity can be drawn at
    // once.
    UpdateExtension();
}

TVyBandsBitmap::~TVyBandsBitmap() = default;

QString TVyBandsBitmap::FileName() const
{
    // The name is kept as CP949 bytes and converted on each call, so FileName and FileNameBytes
    // always agree.
    return Cp949ToString(FFileName);
}

void TVyBandsBitmap::SetFileName(const QString &name)
{
    FFileName = StringToCp949(name);
}

int TVyBandsBitmap::FileKind() const
{
    // The suffix is lowered, so "MAP.TIF" gives 1; any other or missing suffix, such as "map.jpg",
    // falls to 0 and is read as BMP.
    const QString ext = QFileInfo(FileName()).suffix().toLower();
    if (ext == QLatin1String("tif")) return 1;
    if (ext == QLatin1String("bil")) return 2;
    return 0;
}

void TVyBandsBitmap::Initialize()
{
    TVyRectangle::Initialize();
    if (!FFrame) FFrame = std::make_unique<TVyVector>(5);
}

const TVyVector &TVyBandsBitmap::DrawPoints() const
{
    // Builds the frame even from a const call, so callers always get a vector when FFrame was
    // never created.
    if (!FFrame) const_cast<TVyBandsBitmap *>(this)->FFrame = std::make_unique<TVyVector>(5);
    return *FFrame;
}

void TVyBandsBitmap::UpdateExtension()
{
    TVyRectangle::UpdateExtension();
    if (FFrame) UpdatePictureFrame(Points(), *FFrame);
}

void TVyBandsBitmap::DrawFrame(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                               TVyDrawMode mode, const QRegion *clipRegion, bool cross)
{
    DrawPictureFrame(DrawPoints(), *this, *PenTool(), grapher, canvas, clip, mode, clipRegion,
                     cross);
}

void TVyBandsBitmap::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                          TVyDrawMode mode, const QRegion *clipRegion)
{
    // Cleared first so DrawError reports only this draw; an early return leaves it empty.
    drawError_.clear();
    if (!RectsOverlap2D(Extent(), clip)) return;
    // Any mode other than dmNormal draws only the outline, without touching the raster file.
    if (mode != dmNormal) {
        DrawFrame(grapher, canvas, clip, mode, clipRegion, false);
        return;
    }
    // Resets borrowed_ to null however Draw leaves, including through the exception path, so the
    // cached stream pointer does not outlive this draw.
    struct GiveBack {
        TVyStream *&s;
        ~GiveBack() { s = nullptr; }
    } giveBack{borrowed_};
    // The cached stream is rewound to its start so the reader sees the file's header first.
    if (!borrowed_ && GlobalPreferences().UseBandsCache) {
        if (auto *cached =
                dynamic_cast<TVyBandsCacheStream *>(DrawingCaches().BandsCache.Find(FileName()))) {
            borrowed_ = &cached->Stream();
            borrowed_->SetPosition(0);
        }
    }
    const std::optional<QString> path = PictureFilePath(FileName());
    if (!borrowed_ && !path) {
        // A stored name that leaves the common folder is never opened.
        drawError_ = QStringLiteral("The file name leaves the common folder: %1").arg(FileName());
        DrawFrame(grapher, canvas, clip, mode, clipRegion, true);
        return;
    }
    // A missing file draws the plain frame and keeps no error, unlike a name that leaves the
    // common folder.
    if (!borrowed_ && !QFileInfo::exists(*path)) {
        DrawFrame(grapher, canvas, clip, mode, clipRegion, false);
        return;
    }
    try {
        // When the bytes come from the cache and the name did not resolve, an empty path is passed
        // alongside the borrowed stream.
        DrawRaster(grapher, canvas, clip, clipRegion, path.value_or(QString()));
    } catch (const EVyError &e) {
        // A damaged or oversized raster shows its frame with a cross.
        drawError_ = QString::fromUtf8(e.what());
        DrawFrame(grapher, canvas, clip, mode, clipRegion, true);
    }
}

void TVyBandsBitmap::DrawRaster(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                                const QRegion *clipRegion, const QString &path)
{
    const int kind = FileKind();
    int width = 0, height = 0;
    bool rle = false;
    bool sized = false;
    // BIL sizing reads only the path, never the borrowed stream.
    if (kind == 0)
        sized = GetBMPImageSize(path, borrowed_, width, height, rle);
    else if (kind == 1)
        sized = GetTIFFImageSize(path, borrowed_, width, height, rle);
    else
        sized = GetBILImageSize(path, width, height);
    // An unreadable size draws nothing and leaves drawError_ empty.
    if (!sized) return;
    // Run-length coded pictures are not drawn in bands; only their outline is shown.
    if (rle) {
        DrawFrame(grapher, canvas, clip, dmNormal, clipRegion, false);
        return;
    }
    // The reader owns the concrete object; the typed pointers reach each format's own
    // DrawFileInBands without casting.
    std::unique_ptr<TVyBandedReader> reader;
    TVyBitmapEx *bmp = nullptr;
    TVyTiffEx *tiff = nullptr;
    TVyBILReader *bil = nullptr;
    if (kind == 0)
        reader.reset(bmp = new TVyBitmapEx);
    else if (kind == 1)
        reader.reset(tiff = new TVyTiffEx);
    else
        reader.reset(bil = new TVyBILReader(path));
    reader->TargetBitmap = Bitmap(0);
    reader->SetAlpha(FTransparency);
    reader->Painter = Owner();

    // Converts a world rectangle to a device QRect whatever the axis direction: corners are sorted
    // and the far edges lowered by one because QRect's corners are inclusive. Example: screen
    // corners (100,300) and (400,50) give (100,50)-(399,299), 300 x 250.
    auto device = [&](const TVyRect &r) {
        const TRect t = grapher.WorldRectToScreen(r);
        return QRect(QPoint(std::min(t.Left, t.Right), std::min(t.Top, t.Bottom)),
                     QPoint(std::max(t.Left, t.Right) - 1, std::max(t.Top, t.Bottom) - 1));
    };
    const QRect f = device(Extent());
    QRect r = f;
    int sx = 0, sy = 0, sw = width, sh = height;
    // When the box is partly clipped, only the visible device rectangle r is drawn, and its offset
    // in f is scaled to source pixels. Example: a 2000 x 1000 image in a 400 x 200 box, with a
    // visible part of 200 x 100 at (100,50), gives fx = fy = 5 and a source of 500,250, 1000 x
    // 500.
    if (!RectInRect2D(Extent(), clip)) {
        const TVyRect v = IntersectRect2D(Extent(), clip);
        if (IsNullBox(v)) return;
        r = device(v);
        const QRect rr = r.translated(-f.topLeft());
        // std::max keeps a degenerate zero-width box from dividing by zero.
        const double fx = double(width) / std::max(1, f.width());
        const double fy = double(height) / std::max(1, f.height());
        sx = int(std::nearbyint(rr.left() * fx));
        sy = int(std::nearbyint(rr.top() * fy));
        sw = int(std::nearbyint(rr.width() * fx));
        sh = int(std::nearbyint(rr.height() * fy));
        // A sliver that rounds to no source pixels draws nothing.
        if (sw == 0 || sh == 0) return;
    }
    // BMP and BIL take the band buffer size from the preferences; TIFF is given none.
    const int64_t buffer = GlobalPreferences().BandsBufferSize;
    if (bmp)
        bmp->DrawFileInBands(path, borrowed_, canvas, r.left(), r.top(), r.width(), r.height(),
                             f.height(), sx, sy, sw, sh, buffer);
    else if (tiff)
        tiff->DrawFileInBands(path, borrowed_, canvas, r.left(), r.top(), r.width(), r.height(),
                              f.height(), sx, sy, sw, sh);
    else
        bil->DrawFileInBands(borrowed_, canvas, r.left(), r.top(), r.width(), r.height(),
                             f.height(), sx, sy, sw, sh, buffer);
    SetPaintingStop(reader->Stopped);
}

void TVyBandsBitmap::SaveToStream(TVyStream &s)
{
    // The field order here must match LoadFromStream: head, raw CP949 name, then the transparency
    // byte.
    WritePictureHead(*this, s);
    WriteRawStrToStream(FFileName, s);
    s.WriteByte(FTransparency);
    SetStoredSize(StorageSize());
}

void TVyBandsBitmap::LoadFromStream(TVyStream &s)
{
    ReadPictureHead(*this, s);
    FFileName = ReadRawStrFromStream(s);
    FTransparency = s.ReadByte();
    // Loaded points are fixed in number, like the frame's.
    Points().CanGrow = false;
    UpdateExtension();
    SetStoredSize(StorageSize());
}

int TVyBandsBitmap::StorageSize()
{
    return TVyRectangle::StorageSize() + int(FFileName.size());
}

QString TVyBandsBitmap::AsString()
{
    // The name is quoted by the script rules, followed by the transparency value.
    return QStringLiteral("BandsBitmap %1,\"%2\",%3")
        .arg(Points().AsString(), ScriptQuoted(FileName()))
        .arg(FTransparency);
}
