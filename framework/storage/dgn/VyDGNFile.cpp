/*
 * Reads a DGN version 7 design from a memory-mapped file, walking its elements in turn, each sized
 * by the word count in its bytes 2 and 3. Load takes the units, dimension and origin from the
 * first control block and the colours from the level-1 colour element. It then notes the offsets
 * of undeleted drawable elements on enabled levels and converts each once, dropping those that
 * give nothing and growing the extent. With KeepInMemory the entities are kept and the file
 * released; otherwise ReadElement converts from the mapping on each call.
 */
#include "framework/storage/dgn/VyDGNFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VySpline.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/storage/dgn/VyDgnError.h"

namespace {

// Element types as found in the low 7 bits of byte 1; the top bit marks a deleted element.
enum : int {
    tLine = 3,
    tLineString = 4,
    tColorTable = 5,
    tShape = 6,
    tControlBlock = 9,
    tCurve = 11,
    tEllipse = 15,
    tArc = 16,
    tText = 17,
    tBSplinePole = 21,
};

constexpr int HeaderSize = 36;
constexpr int ControlBlockSize = 1215;  // up to the dimension byte at 1214
// Angles are stored in units of 1/360000 degree, so 9000000 is 25 degrees.
constexpr double AngleUnit = 1.0 / 360000.0;
constexpr double DegToRad = M_PI / 180.0;

// Only these types are indexed by Load; every other element, the control block and colour table
// included, is passed over there.
bool IsIndexedType(int t)
{
    switch (t) {
    case tLine:
    case tLineString:
    case tShape:
    case tCurve:
    case tEllipse:
    case tArc:
    case tText:
    case tBSplinePole: return true;
    default: return false;
    }
}

// The turn about Z of a rotation stored as a quaternion (w, x, y, z as
// int32 scaled by 2^31), in radians. The quaternion holds the inverse of the
// element's turn (an ellipse turned by +30 degrees stores z = sin(-15
// degrees), as GDAL writes it), so the turn is read from the transposed
// matrix.
double QuaternionZAngle(const uint8_t *p)
{
    double q[4];
    for (int i = 0; i < 4; ++i) q[i] = ReadDGNInt32(p + 4 * i) / 2147483648.0;
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    // Example: a +30 degree ellipse stores w = cos 15 and z = -sin 15 degrees, so r00 = cos 30 and
    // r01 = sin 30 degrees, and atan2 answers +30 degrees.
    const double r00 = 1 - 2 * (y * y + z * z);
    const double r01 = 2 * (x * y - w * z);
    if (r00 == 0 && r01 == 0) return 0;
    return std::atan2(r01, r00);
}

// Maps the 3-bit line style to a pen style through the table; s & 7 keeps the index inside the
// eight entries.
int8_t PenStyleOf(int s)
{
    static const int8_t styles[8] = {1, 3, 4, 6, 13, 10, 19, 61};
    return styles[s & 7];
}

}  // namespace

TVyDGNFile::TVyDGNFile()
{
    // Every level starts enabled, and the default colour table serves until Load reads one.
    LevelMask.fill(1);
    colorTable_ = DefaultDGNColorTable();
}

TVyDGNFile::~TVyDGNFile()
{
    Close();
}

void TVyDGNFile::Corrupted() const
{
    throw EVyDGNError(QStringLiteral("File %1 is corrupted").arg(FileName).toStdString());
}

void TVyDGNFile::Close()
{
    offsets_.clear();
    entities_.clear();
    if (data_) file_.unmap(const_cast<uchar *>(data_));
    data_ = nullptr;
    size_ = 0;
    file_.close();
    loaded_ = false;
}

// Load fills only one of the two lists: entities with KeepInMemory, offsets without.
int TVyDGNFile::Count() const
{
    return int(KeepInMemory ? entities_.size() : offsets_.size());
}

TColor TVyDGNFile::ColorOf(uint8_t index) const
{
    // The table's first triplet is the background, which index 255 names.
    const size_t t = index == 255 ? 0 : size_t(index) + 1;
    const uint8_t *rgb = colorTable_.data() + 3 * t;
    return TColor(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
}

TVyDGNFile::TElement TVyDGNFile::ElementAt(int64_t offset) const
{
    // Null with fewer than two bytes left or at the 0xFFFF end marker; every walk in Load stops on
    // it.
    if (offset + 2 > size_) return {nullptr, 0};
    const uint8_t *p = data_ + offset;
    if (p[0] == 0xFF && p[1] == 0xFF) return {nullptr, 0};  // end of design
    if (offset + 4 > size_) Corrupted();
    // The word count leaves out the first four bytes, so 10 words make a 24-byte element; a header
    // or body running past the end of the file raises Corrupted.
    const int64_t size = 2 * int64_t(uint16_t(p[2] | p[3] << 8)) + 4;
    if (size > size_ - offset) Corrupted();
    return {p, size};
}

void TVyDGNFile::ReadControlBlock(const TElement &e)
{
    if (e.Size < ControlBlockSize) Corrupted();
    const uint8_t *p = e.Data;
    subPerMaster_ = ReadDGNInt32(p + 1112);
    uorPerSub_ = ReadDGNInt32(p + 1116);
    auto unitName = [](const uint8_t *n) {
        QByteArray b(reinterpret_cast<const char *>(n), 2);
        const int nul = b.indexOf('\0');
        if (nul >= 0) b.truncate(nul);
        return Cp949ToString(b);
    };
    masterUnitName_ = unitName(p + 1120);
    subUnitName_ = unitName(p + 1122);
    // Bit 0x40 of byte 1214 marks a 3-D design, whose points carry a Z after X and Y.
    dimension_ = (p[1214] & 0x40) ? 3 : 2;
    // Example: 1000 sub units per master unit and 10 units of resolution per sub unit give 10000,
    // so a stored 25000 becomes 2.5 master units.
    const double units = double(subPerMaster_) * double(uorPerSub_);
    if (!(units > 0))
        throw EVyDGNError(QStringLiteral("File %1 has no working units: %2 sub units per master "
                                         "unit and %3 units of resolution per sub unit")
                              .arg(FileName)
                              .arg(subPerMaster_)
                              .arg(uorPerSub_)
                              .toStdString());
    unitScale_ = 1.0 / units;
    const QString name = masterUnitName_.toUpper();
    // Master units named FT are scaled by 0.3048, and the name "'" by 0.0254.
    if (name == QLatin1String("FT"))
        unitScale_ *= 0.3048;
    else if (name == QLatin1String("'"))
        unitScale_ *= 0.0254;
    // Coordinates are stored relative to the design's global origin.
    originX_ = originY_ = 0;
    // The origin is read only when the block reaches 1264 bytes; otherwise it stays 0.
    if (e.Size >= 1240 + 24) {
        originX_ = ReadVaxDouble(p + 1240) * unitScale_;
        originY_ = ReadVaxDouble(p + 1248) * unitScale_;
    }
}

void TVyDGNFile::Load()
{
    Close();
    extent_ = EmptyRect;
    dimension_ = 0;
    unitScale_ = 1.0;
    originX_ = originY_ = 0;
    // A missing file is reported through ReportFailure rather than thrown; the object stays empty
    // and not loaded.
    if (!QFileInfo::exists(FileName)) {
        ReportFailure(QString::fromLatin1(SDGNFileNotFound).arg(FileName));
        return;
    }
    file_.setFileName(FileName);
    if (!file_.open(QIODevice::ReadOnly))
        throw EVyDGNError(QStringLiteral("Cannot open file %1: %2")
                              .arg(FileName, file_.errorString())
                              .toStdString());
    try {
        size_ = file_.size();
        if (size_ > 0) {
            // An empty file is not mapped; data_ stays null and each walk ends at once, since
            // ElementAt finds fewer than two bytes.
            data_ = file_.map(0, size_);
            if (!data_)
                throw EVyDGNError(QStringLiteral("Cannot read file %1: %2")
                                      .arg(FileName, file_.errorString())
                                      .toStdString());
        }
        static const uint8_t compoundDocument[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        if (size_ >= 8 && std::equal(compoundDocument, compoundDocument + 8, data_))
            throw EVyDGNError(QStringLiteral("File %1 is a DGN version 8 drawing; only version 7 "
                                             "drawings can be read")
                                  .arg(FileName)
                                  .toStdString());

        // Working units from the control block.
        for (int64_t o = 0;;) {
            const TElement e = ElementAt(o);
            if (!e.Size) break;
            if ((e.Data[1] & 0x7F) == tControlBlock) {
                ReadControlBlock(e);
                break;
            }
            o += e.Size;
        }
        // The colour table.
        colorTable_ = DefaultDGNColorTable();
        if (!SkipColorTable) {
            for (int64_t o = 0;;) {
                const TElement e = ElementAt(o);
                if (!e.Size) break;
                // The colour table is the level-1 colour element holding 768 bytes from byte 38,
                // one triplet per index.
                if ((e.Data[1] & 0x7F) == tColorTable && (e.Data[0] & 0x3F) == 1 &&
                    e.Size >= 38 + 768) {
                    std::copy(e.Data + 38, e.Data + 38 + 768, colorTable_.begin());
                    break;
                }
                o += e.Size;
            }
        }
        // The graphic elements.
        for (int64_t o = 0;;) {
            const TElement e = ElementAt(o);
            if (!e.Size) break;
            const int type = e.Data[1] & 0x7F;
            const bool deleted = e.Data[1] & 0x80;
            // The level is the low 6 bits of byte 0, so LevelMask leaves out switched-off levels
            // before any conversion.
            if (!deleted && LevelMask[e.Data[0] & 0x3F] && IsIndexedType(type) &&
                e.Size >= HeaderSize)
                offsets_.push_back(o);
            o += e.Size;
        }
        // Converting every element leaves out the ones that give nothing.
        std::vector<int64_t> kept;
        kept.reserve(offsets_.size());
        // Dropping elements that convert to nothing keeps Count and the indexes of ReadElement in
        // step with what can be drawn.
        for (int64_t o : offsets_) {
            std::unique_ptr<TVyEntity> entity = Convert(ElementAt(o));
            if (!entity) continue;
            extent_ = GrowBox(extent_, entity->Extent());
            kept.push_back(o);
            if (KeepInMemory) entities_.push_back(std::move(entity));
        }
        offsets_ = std::move(kept);
        if (KeepInMemory) {
            offsets_.clear();
            file_.unmap(const_cast<uchar *>(data_));
            data_ = nullptr;
            size_ = 0;
            file_.close();
        }
    } catch (...) {
        // Nothing of a failed load stays.
        const bool keep = KeepInMemory;
        // Close releases the mapping and the partial lists before the exception goes on;
        // KeepInMemory stays as the caller set it.
        Close();
        KeepInMemory = keep;
        throw;
    }
    loaded_ = true;
}

std::unique_ptr<TVyEntity> TVyDGNFile::ReadElement(int index)
{
    if (index < 0 || index >= Count()) return nullptr;
    // A clone is handed out, so the caller owns it and the stored entity stays unchanged.
    if (KeepInMemory) return entities_[size_t(index)]->Clone();
    if (!data_) return nullptr;
    return Convert(ElementAt(offsets_[size_t(index)]));
}

// Answers a fill colour index from the attribute linkages, or -1. Without bit 0x0800 in bytes 32
// and 33 there is none; otherwise the linkages start at byte 32 plus twice the word count in bytes
// 30 and 31. At most two are examined: an 8-byte linkage starting 0 then 0 or 0x80 is stepped
// over, any other needs bit 0x10 in its second byte, and its length is twice its first byte plus
// 2. One with identifier 0x0041 longer than 8 bytes gives its byte 8.
int TVyDGNFile::FillColorIndex(const TElement &e) const
{
    const uint8_t *p = e.Data;
    const uint16_t props = uint16_t(p[32] | p[33] << 8);
    if (!(props & 0x0800)) return -1;
    int64_t pos = int64_t(uint16_t(p[30] | p[31] << 8)) * 2 + 32;
    for (int examined = 0; examined < 2 && pos + 2 <= e.Size; ++examined) {
        const uint8_t b0 = p[pos], b1 = p[pos + 1];
        if (b0 == 0 && (b1 == 0 || b1 == 0x80)) {
            pos += 8;  // database linkage
            continue;
        }
        if (!(b1 & 0x10)) break;
        const int64_t length = int64_t(b0) * 2 + 2;
        // A linkage too short for its identifier is passed over.
        if (length > 4 && pos + length <= e.Size) {
            const uint16_t id = uint16_t(p[pos + 2] | p[pos + 3] << 8);
            if (id == 0x0041 && length > 8) return p[pos + 8];
        }
        pos += length;
    }
    return -1;
}

std::unique_ptr<TVyEntity> TVyDGNFile::Convert(const TElement &e) const
{
    if (!e.Size || e.Size < HeaderSize) return nullptr;
    // Only designs whose control block set 2 or 3 dimensions are converted.
    if (dimension_ != 2 && dimension_ != 3) return nullptr;
    const uint8_t *p = e.Data;
    const int type = p[1] & 0x7F;
    const int dims = dimension_;
    const uint8_t color = p[35];

    TVyPenTool pen = GlobalPreferences().DefaultPen;
    // The low 3 bits of byte 34 pick the line style and the upper 5 the weight; width is weight /
    // 100 - 0.01, at least 0, so weight 3 gives 0.02 and weight 0 gives 0.
    pen.Style = PenStyleOf(p[34] & 7);
    pen.Width = std::max(0.0, (p[34] >> 3) / 100.0 - 0.01);
    pen.Color = ColorOf(color);
    if (pen.Color == 0xFFFFFF) pen.Color = 0;  // white on white paper draws black
    TVyBrushTool brush = GlobalPreferences().DefaultBrush;
    brush.Pattern = 0;

    auto need = [&](int64_t bytes) {
        if (bytes > e.Size) Corrupted();
    };
    // Points take X and Y only; in 3-D the Z is passed over by the stride of 4 * dims bytes.
    auto point = [&](const uint8_t *q) {
        return TVyPoint{ReadDGNInt32(q) * unitScale_ - originX_,
                        ReadDGNInt32(q + 4) * unitScale_ - originY_};
    };

    std::unique_ptr<TVyEntity> entity;
    switch (type) {
    case tLine: {
        need(HeaderSize + 2 * 4 * dims);
        const TVyPoint a = point(p + 36), b = point(p + 36 + 4 * dims);
        // A line whose ends coincide becomes a point entity in the line's colour, without the fill
        // and pen set below.
        if (a.X == b.X && a.Y == b.Y) return std::make_unique<TVyPointEntity>(a, pen.Color);
        entity = std::make_unique<TVyPolyLine>(2, true);
        entity->Points().AddPoint(a);
        entity->Points().AddPoint(b);
        break;
    }
    case tLineString:
    case tShape:
    case tCurve:
    case tBSplinePole: {
        need(38);
        const int n = ReadDGNInt16(p + 36);
        if (n < 0) Corrupted();
        need(38 + int64_t(n) * 4 * dims);
        int first = 0, last = n;
        // A curve's first two and last two points are left out: 6 points keep indexes 2 and 3, and
        // 4 or fewer give nothing, as does an empty element of the other types.
        if (type == tCurve) {
            first = 2;
            last = n - 2;
        }
        if (last <= first) return nullptr;
        if (type == tShape)
            entity = std::make_unique<TVyPolygon>(last - first, true);
        else if (type == tBSplinePole)
            entity = std::make_unique<TVySpline>(last - first, true);
        else
            entity = std::make_unique<TVyPolyLine>(last - first, true);
        TVyVector &v = entity->Points();
        {
            const TVyNotifySuspension quiet(v);
            for (int i = first; i < last; ++i) v.AddPoint(point(p + 38 + int64_t(i) * 4 * dims));
        }
        entity->UpdateExtension();
        break;
    }
    case tEllipse: {
        // 2-D ellipses keep a 4-byte angle at byte 52 and 3-D ones a 16-byte quaternion, which
        // moves the centre from byte 56 to 68.
        const int originAt = dims == 2 ? 56 : 68;
        need(originAt + 8 * dims);
        const double a = ReadVaxDouble(p + 36) * unitScale_;
        const double b = ReadVaxDouble(p + 44) * unitScale_;
        const double rotation =
            dims == 2 ? ReadDGNInt32(p + 52) * AngleUnit * DegToRad : QuaternionZAngle(p + 52);
        const double cx = ReadVaxDouble(p + originAt) * unitScale_ - originX_;
        const double cy = ReadVaxDouble(p + originAt + 8) * unitScale_ - originY_;
        auto ellipse =
            std::make_unique<TVyEllipse>(TVyPoint{cx - a, cy - b}, TVyPoint{cx + a, cy + b});
        ellipse->SetRotangle(rotation);
        ellipse->UpdateExtension();
        entity = std::move(ellipse);
        break;
    }
    case tArc: {
        const int originAt = dims == 2 ? 64 : 76;
        need(originAt + 8 * dims);
        double start = ReadDGNInt32(p + 36) * AngleUnit;
        uint8_t sweepBytes[4] = {p[40], p[41], p[42], p[43]};
        // The sweep is stored as sign and magnitude: bit 0x80 of byte 41 is the sign and is
        // cleared before the value is read; a zero sweep is then taken as a full circle.
        const bool negative = sweepBytes[1] & 0x80;
        sweepBytes[1] &= 0x7F;
        double sweep = ReadDGNInt32(sweepBytes) * AngleUnit;
        if (negative) sweep = -sweep;
        if (sweep == 0) sweep = 360;
        const double a = ReadVaxDouble(p + 44) * unitScale_;
        const double b = ReadVaxDouble(p + 52) * unitScale_;
        start *= DegToRad;
        // The element's turn is added to the start angle, both in radians.
        start += dims == 2 ? ReadDGNInt32(p + 60) * AngleUnit * DegToRad : QuaternionZAngle(p + 60);
        const double cx = ReadVaxDouble(p + originAt) * unitScale_ - originX_;
        const double cy = ReadVaxDouble(p + originAt + 8) * unitScale_ - originY_;
        if (a != b) return nullptr;  // elliptical arcs are not kept
        auto arc = std::make_unique<TVyArc>();
        arc->SetArc(cx, cy, a, start, sweep * DegToRad, true);
        entity = std::move(arc);
        break;
    }
    case tText: {
        const int countAt = dims == 2 ? 58 : 74;
        need(countAt + 2);
        // The character count is one byte at 58 (2-D) or 74 (3-D); the text follows two bytes
        // later.
        const int n = p[countAt];
        if (n == 0) return nullptr;
        need(countAt + 2 + n);
        const double h = ReadDGNInt32(p + 42) * unitScale_ * TextSizeFactor;
        // 3-D designs keep the turn in a quaternion, good to about 1e-7
        // degrees: rounded there first, so that the cut to hundredths below
        // keeps 30 degrees 30 and not 29.99.
        double angle = dims == 2 ? ReadDGNInt32(p + 46) * AngleUnit
                                 : std::round(QuaternionZAngle(p + 46) / DegToRad * 1e6) / 1e6;
        // The angle is cut to hundredths of a degree and taken modulo 360: 30.009 becomes 30 and
        // 400 becomes 40, while fmod keeps the sign of a negative angle.
        angle = std::fmod(std::trunc(angle * 100) / 100, 360.0);
        const TVyPoint origin = point(p + (dims == 2 ? 50 : 62));
        const double rad = angle * DegToRad;
        // The anchor lies one text height from the stored origin along the text's up direction: at
        // angle 0 it is (x, y + h).
        const TVyPoint anchor{origin.X - h * std::sin(rad), origin.Y + h * std::cos(rad)};
        const QString text =
            Cp949ToString(QByteArray(reinterpret_cast<const char *>(p + countAt + 2), n));
        auto t = std::make_unique<TVyTrueTypeText>(anchor, text, h, rad);
        TVyFontTool &font = *t->FontTool();
        font = GlobalPreferences().DefaultTTFont;
        font.Height = h;
        font.Color = pen.Color;
        font.Angle = float(rad);
        if (TVyPenTool *tp = t->PenTool()) tp->Style = 0;
        if (TVyBrushTool *tb = t->BrushTool()) tb->Pattern = 0;
        t->UpdateExtension();
        // Text returns here, so the fill and pen handling below never applies to it.
        return t;
    }
    default: return nullptr;
    }

    const int fill = FillColorIndex(e);
    // A fill colour from a linkage sets brush pattern 1 in that colour; without one the pattern
    // stays 0.
    if (fill >= 0) {
        brush.Pattern = 1;
        brush.ForeColor = ColorOf(uint8_t(fill));
    }
    // Pen and brush are applied only to entities that have points.
    if (entity->Points().Count() > 0) {
        if (TVyPenTool *tp = entity->PenTool()) *tp = pen;
        if (TVyBrushTool *tb = entity->BrushTool()) *tb = brush;
    }
    return entity;
}
