/*
 * Implements the recording paint device. The constructor fixes the picture size and the unit scale
 * and creates the engine that writes the records, and paintEngine hands that engine to each
 * QPainter begun on the device. Bytes and SaveToFile read what the engine produced once the
 * painter has ended, and metric describes a 24-bit device at 96 dpi with the clamped size.
 */
#include "framework/model/metafile/VyWmfCanvas.h"

#include <QSaveFile>

#include <algorithm>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/metafile/VyWmfPaintEngine.h"
#include "framework/model/system/VySaveFile.h"

namespace {

// Creator and description as an enhanced metafile keeps them: two texts,
// each ending with a zero, and a closing zero.
QByteArray CommentOf(const QString &creator, const QString &description)
{
    // With both texts empty the result is empty, and the engine then writes no comment record.
    if (creator.isEmpty() && description.isEmpty()) return {};
    QByteArray c = StringToCp949(creator);
    c.append('\0');
    c.append(StringToCp949(description));
    c.append('\0');
    c.append('\0');
    return c;
}

}  // namespace

// Both sizes are clamped to 1..32000 before the scale is derived: 1000 x 800 gives 32000 / 1000 =
// 32, clamped to 16, while 4000 x 3000 gives 8 units a pixel.
TVyWmfCanvas::TVyWmfCanvas(int width, int height, const QString &creator,
                           const QString &description)
    : width_(std::clamp(width, 1, 32000)), height_(std::clamp(height, 1, 32000))
{
    // The finest unit (at most 16 a pixel) that keeps the picture within
    // 16-bit coordinates.
    scale_ = std::clamp(32000 / std::max(width_, height_), 1, 16);
    engine_ = std::make_unique<TVyWmfPaintEngine>(width_, height_, scale_,
                                                  CommentOf(creator, description));
}

TVyWmfCanvas::~TVyWmfCanvas() = default;

QPaintEngine *TVyWmfCanvas::paintEngine() const
{
    return engine_.get();
}

QByteArray TVyWmfCanvas::Bytes() const
{
    return engine_->Bytes();
}

void TVyWmfCanvas::SaveToFile(const QString &fileName) const
{
    // QSaveFile writes to a temporary file, and the target is replaced only when CommitSaveFile
    // succeeds; a short write or a failed commit throws.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EVyFileError(QStringLiteral("Cannot create file \"%1\". %2")
                               .arg(fileName, file.errorString())
                               .toStdString());
    const QByteArray bytes = Bytes();
    if (file.write(bytes) != bytes.size() || !CommitSaveFile(file))
        throw EVyFileError(QStringLiteral("Cannot write file \"%1\". %2")
                               .arg(fileName, file.errorString())
                               .toStdString());
}

int TVyWmfCanvas::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    // Millimetres at 96 dpi, rounded: 960 pixels give 254 mm.
    case PdmWidthMM: return int(width_ * 25.4 / 96 + 0.5);
    case PdmHeightMM: return int(height_ * 25.4 / 96 + 0.5);
    case PdmNumColors: return 0x1000000;
    case PdmDepth: return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}
