/*
 * Draws a picture entity whose image is held in FPicture, fitted into its rectangular box. When
 * there is no image, the image is null or the mode is not dmNormal, it shows its frame outline
 * from FFrame instead. UpdateExtension rebuilds that frame from the box points. Saving writes the
 * common picture head followed by the transparent-corner byte, and loading reads them in that
 * order.
 */
#include "framework/model/pictures/VyCustomPicture.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/pictures/VyPictureDraw.h"
#include "framework/model/pictures/VyPictureFrame.h"
#include "framework/model/pictures/VyPictureRecord.h"

TVyCustomPicture::TVyCustomPicture(int nPoints, bool canGrow)
    : TVyRectangle(nPoints, canGrow), FFrame(std::make_unique<TVyVector>(5))
{}

TVyCustomPicture::TVyCustomPicture(const TVyPoint &c1, const TVyPoint &c2)
    : TVyRectangle(c1, c2), FFrame(std::make_unique<TVyVector>(5))
{
    UpdateExtension();
}

TVyCustomPicture::~TVyCustomPicture() = default;

void TVyCustomPicture::Initialize()
{
    TVyRectangle::Initialize();
    if (!FFrame) FFrame = std::make_unique<TVyVector>(5);
}

const TVyVector &TVyCustomPicture::DrawPoints() const
{
    return *FFrame;
}

void TVyCustomPicture::UpdateExtension()
{
    TVyRectangle::UpdateExtension();
    if (FFrame) UpdatePictureFrame(Points(), *FFrame);
}

void TVyCustomPicture::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                            TVyDrawMode mode, const QRegion *clipRegion)
{
    // The outline path is taken before the overlap test; DrawPictureFrame is given the clip
    // itself.
    if (!FPicture || mode != dmNormal) {
        DrawPictureFrame(*FFrame, *this, *PenTool(), grapher, canvas, clip, mode, clipRegion,
                         false);
        return;
    }
    if (!RectsOverlap2D(Extent(), clip)) return;
    if (FPicture->isNull()) {
        DrawPictureFrame(*FFrame, *this, *PenTool(), grapher, canvas, clip, mode, clipRegion,
                         false);
        return;
    }
    TVyPictureDrawStyle style;
    // Any nonzero stored byte turns on transparent-corner drawing.
    style.TransparentCorner = FTransparent != 0;
    DrawPictureBitmap(*FPicture, *this, style, grapher, canvas, clip, clipRegion);
}

void TVyCustomPicture::SaveToStream(TVyStream &s)
{
    WritePictureHead(*this, s);
    s.WriteByte(FTransparent);
    SetStoredSize(StorageSize());
}

void TVyCustomPicture::LoadFromStream(TVyStream &s)
{
    ReadPictureHead(*this, s);
    FTransparent = s.ReadByte();
    // Loaded points are fixed in number, and the extent and frame are rebuilt from them.
    Points().CanGrow = false;
    UpdateExtension();
    SetStoredSize(StorageSize());
}

QString TVyCustomPicture::AsString()
{
    // The script text carries only the box points, not the transparency.
    return QStringLiteral("CustPict %1").arg(Points().AsString());
}
