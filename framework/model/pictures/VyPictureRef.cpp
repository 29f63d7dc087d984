/*
 * A picture entity that stores only a file name, held as CP949 bytes, plus transparency and angle.
 * Draw loads the bitmap through LoadPicture, which reads the file into the entity's own link
 * unless the picture cache already holds a link for that name. Failed loads set pathRefused_ or
 * loadError_, and Draw turns those into a crossed or captioned frame instead of the picture.
 */
#include "framework/model/pictures/VyPictureRef.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/pictures/VyPictureDraw.h"
#include "framework/model/pictures/VyPictureRecord.h"
#include "framework/model/system/VyDrawingCaches.h"
#include "framework/model/system/VyPreferences.h"

#include <QFileInfo>

TVyPictureRef::TVyPictureRef(int nPoints, bool canGrow) : TVyRectangle(nPoints, canGrow) {}

TVyPictureRef::TVyPictureRef(const TVyPoint &c1, const TVyPoint &c2, const QString &fileName)
    : TVyRectangle(c1, c2)
{
    SetFileName(fileName);
}

TVyPictureRef::~TVyPictureRef() = default;

QString TVyPictureRef::FileName() const
{
    // The name is kept as CP949 bytes; FileName and SetFileName convert at each call.
    return Cp949ToString(FFileName);
}

void TVyPictureRef::SetFileName(const QString &name)
{
    FFileName = StringToCp949(name);
}

void TVyPictureRef::Initialize()
{
    TVyRectangle::Initialize();
    if (!FLink) FLink = std::make_unique<TVyGraphicLink>();
}

TVyGraphicLink &TVyPictureRef::PictureLink()
{
    // A cache entry counts only when it is a TVyGraphicLink; otherwise the own link is created on
    // demand.
    if (GlobalPreferences().UsePictureCache) {
        if (auto *cached =
                dynamic_cast<TVyGraphicLink *>(DrawingCaches().PictureCache.Find(FileName())))
            return *cached;
    }
    if (!FLink) FLink = std::make_unique<TVyGraphicLink>();
    return *FLink;
}

bool TVyPictureRef::LoadPicture()
{
    pathRefused_ = false;
    loadError_.clear();
    TVyGraphicLink &link = PictureLink();
    // Cached links are used as they are and never reloaded here.
    if (&link == FLink.get()) {
        const std::optional<QString> path = PictureFilePath(FileName());
        if (!path) {
            // An empty name also yields no path, but it does not count as refused.
            pathRefused_ = !FFileName.isEmpty();
            link.Bitmap() = QImage();
            return false;
        }
        // When the file does not exist, the own link keeps whatever bitmap it already held.
        if (QFileInfo::exists(*path)) {
            try {
                link.LoadFromFile(*path);
            } catch (const EVyError &e) {
                loadError_ = QString::fromUtf8(e.what());
                link.Bitmap() = QImage();
            }
        }
    }
    return !link.Bitmap().isNull();
}

void TVyPictureRef::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                         TVyDrawMode mode, const QRegion *clipRegion)
{
    if (!RectsOverlap2D(Extent(), clip)) return;
    // In other modes LoadPicture is not called, so the flags from the last normal draw decide. A
    // refused path gets a cross, and a load error is written inside the frame.
    if (mode != dmNormal || !LoadPicture()) {
        if (pathRefused_ || !loadError_.isEmpty()) {
            DrawPictureFrame(DrawPoints(), *this, *PenTool(), grapher, canvas, clip, mode,
                             clipRegion, pathRefused_, loadError_);
            return;
        }
        // Without a picture or an error, the entity draws as an unfilled rectangle.
        BrushTool()->Pattern = 0;
        TVyRectangle::Draw(grapher, canvas, clip, mode, clipRegion);
        return;
    }
    TVyPictureDrawStyle style;
    style.Rotangle = Rotangle();
    style.Outline = &DrawPoints();
    style.Transparency = FTransparency;
    DrawPictureBitmap(PictureLink().Bitmap(), *this, style, grapher, canvas, clip, clipRegion);
}

void TVyPictureRef::SaveToStream(TVyStream &s)
{
    // Record order is head, transparency byte, raw name string, then Rotangle; LoadFromStream
    // mirrors it.
    WritePictureHead(*this, s);
    s.WriteByte(FTransparency);
    WriteRawStrToStream(FFileName, s);
    s.WriteDouble(Rotangle());
    SetStoredSize(StorageSize());
}

void TVyPictureRef::LoadFromStream(TVyStream &s)
{
    ReadPictureHead(*this, s);
    FTransparency = s.ReadByte();
    FFileName = ReadRawStrFromStream(s);
    const double angle = s.ReadDouble();
    Points().CanGrow = false;
    SetRotangle(angle);
    UpdateExtension();
    SetStoredSize(StorageSize());
}

int TVyPictureRef::StorageSize()
{
    return TVyRectangle::StorageSize() + int(FFileName.size());
}

QString TVyPictureRef::AsString()
{
    return QStringLiteral("PictureRef %1,\"%2\",%3,%4")
        .arg(Points().AsString(), ScriptQuoted(FileName()))
        .arg(FTransparency)
        .arg(ScriptReal(Rotangle()));
}
