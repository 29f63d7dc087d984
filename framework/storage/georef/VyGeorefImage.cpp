/*
 * Reads the little-endian georeference format into TVyGeorefImage and its control points. The
 * helpers read exact byte counts and decode int32 and float64 values, throwing EVyStreamError on
 * any short read. LoadFromFile checks the ID and version, then reads the CP949 image name and the
 * world box. It hands the same open file, positioned just after the box, to
 * TVyGeorefPoints::LoadFromStream. Each length or count is checked against the bytes left before
 * anything is allocated.
 */
#include "framework/storage/georef/VyGeorefImage.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

void ReadExactly(QIODevice &stream, void *buffer, qint64 size)
{
    // A read error returns -1, so it fails the size test just as a short read does.
    if (size < 0 || stream.read(static_cast<char *>(buffer), size) != size) throw EVyStreamError();
}

int32_t ReadInt32(QIODevice &stream)
{
    uchar bytes[4];
    ReadExactly(stream, bytes, 4);
    return qFromLittleEndian<int32_t>(bytes);
}

double ReadDouble(QIODevice &stream)
{
    uchar bytes[8];
    ReadExactly(stream, bytes, 8);
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    double value = 0;
    // The integer's bits go into the double unchanged; memcpy avoids reading one type through a
    // pointer to another.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

qint64 Remaining(const QIODevice &stream)
{
    // A sequential device has no size, so the bytes ready to read stand in for what remains.
    return stream.isSequential() ? stream.bytesAvailable() : stream.size() - stream.pos();
}

// "1,234.500000": six decimals with thousands separators.
QString NumberFormat6(double value)
{
    QString text = QString::number(std::abs(value), 'f', 6);
    const qsizetype dot = text.indexOf(u'.');
    // Commas go in every three digits leftward from the dot, and i > 0 keeps one off the front:
    // 123.0 gets none, while 1234.5 gives 1,234.500000. The sign is added afterwards, so no comma
    // follows it.
    for (qsizetype i = (dot < 0 ? text.size() : dot) - 3; i > 0; i -= 3) text.insert(i, u',');
    return value < 0 ? u'-' + text : text;
}

}  // namespace

QString TVyGeorefPoint::DisplayName() const
{
    return QStringLiteral("(%1, %2) -> (%3, %4)")
        .arg(XPixel)
        .arg(YPixel)
        .arg(NumberFormat6(XWorld), NumberFormat6(YWorld));
}

TVyGeorefPoint &TVyGeorefPoints::Add()
{
    points_.emplace_back();
    return points_.back();
}

void TVyGeorefPoints::LoadFromStream(QIODevice &stream)
{
    Clear();
    const int32_t count = ReadInt32(stream);
    constexpr qint64 PointSize = 24;
    // Dividing instead of multiplying cannot overflow: with 100 bytes left, at most 4 points of 24
    // bytes pass.
    if (count < 0 || qint64(count) > Remaining(stream) / PointSize)
        throw EVyStreamError("Stream read error: " + std::to_string(count) +
                             " control points do not fit in the file");
    std::vector<TVyGeorefPoint> points(static_cast<size_t>(count));
    for (TVyGeorefPoint &p : points) {
        p.XPixel = ReadInt32(stream);
        p.YPixel = ReadInt32(stream);
        p.XWorld = ReadDouble(stream);
        p.YWorld = ReadDouble(stream);
    }
    points_ = std::move(points);
}

void TVyGeorefImage::LoadFromFile()
{
    if (FileName.isEmpty() || !QFile::exists(FileName)) return;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EVyFileError("Cannot open file " + FileName.toStdString());
    if (ReadInt32(file) != FileID) throw EVyError("Wrong file header");
    if (ReadInt32(file) != Version) throw EVyError("Wrong version number");
    const int32_t length = ReadInt32(file);
    if (length < 0 || length > Remaining(file))
        throw EVyStreamError("Stream read error: the image name does not fit in the file");
    const QByteArray name = file.read(length);
    if (name.size() != length) throw EVyStreamError();
    ImageName = Cp949ToString(name);
    WorldBox.X1 = ReadDouble(file);
    WorldBox.Y1 = ReadDouble(file);
    WorldBox.X2 = ReadDouble(file);
    WorldBox.Y2 = ReadDouble(file);
    points_.LoadFromStream(file);
}
