// Appending shapes to a shapefile layer.
#include <QFile>

#include <algorithm>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/spatial/RTree.h"
#include "framework/storage/layers/VyClosePolygonParts.h"
#include "framework/storage/shapefile/VySHPLayer.h"
#include "framework/storage/shapefile/VyShapeRings.h"

namespace {

bool Accepts(int32_t shapeType, TVyEntityID kind)
{
    switch (shapeType) {
    case stPoint: return kind == idPlace;
    case stPolyLine:
        return kind == idPolyline || kind == idPolygon || kind == idArc || kind == idSpline;
    case stPolygon: return kind == idPolygon || kind == idRectangle || kind == idEllipse;
    default: return false;
    }
}

void WriteAt(QFile &f, const QByteArray &bytes, int64_t offset)
{
    if (!f.seek(offset) || f.write(bytes) != bytes.size()) throw EVyStreamError(SStreamWriteError);
}

}  // namespace

int32_t TSHPLayer::AddEntity(TVyEntity *entity)
{
    Open();
    if (!entity || ReadOnly() || !shp_.isOpen() || !shx_.isOpen() || Locked()) return 0;
    ClosePolygonParts(entity);
    if (TVyLayerHost *gis = GIS())
        if (!gis->DoBeforeInsertEntity(this, entity)) return 0;
    if (!Accepts(shapeType_, entity->EntityID())) return 0;
    return AppendShape(*entity);
}

// Builds one record from the entity, writes it at the end of ".SHP" with its index entry at the
// end of ".SHX", rewrites both file headers, then updates the layer extension, R-tree and record
// count; returns the new record number, or 0 when no points remain.
int32_t TSHPLayer::AppendShape(TVyEntity &entity)
{
    // The points written and their part starts.
    std::vector<TVyPoint> points;
    std::vector<int32_t> starts;
    const TVyVector &own = entity.Points();
    // Polylines, polygons and any entity with more than one part write their stored points; other
    // kinds, such as arcs, splines, rectangles and ellipses, write the points from DrawPoints.
    const bool ownPoints =
        entity.EntityID() == idPolyline || entity.EntityID() == idPolygon || own.PartCount() > 1;
    const TVyVector &source = shapeType_ == stPoint || ownPoints ? own : entity.DrawPoints();
    // An entity with no points returns 0 before anything is written.
    if (source.Count() < 1) return 0;
    points.assign(source.Points(), source.Points() + source.Count());
    if (shapeType_ == stPoint) {
        // A point record holds only the first point.
        points.resize(1);
    } else {
        // Part starts are kept only for two or more parts; an empty list stands for a single part
        // starting at 0.
        if (source.Parts().Count() > 1)
            for (int i = 0; i < source.Parts().Count(); ++i) starts.push_back(source.Parts()[i]);
        if (shapeType_ == stPolygon) {
            // Rings are closed and run the way the format asks.
            std::vector<TVyPoint> closed;
            std::vector<int32_t> closedStarts;
            const std::vector<int32_t> s = starts.empty() ? std::vector<int32_t>{0} : starts;
            for (size_t k = 0; k < s.size(); ++k) {
                // Starts are clamped, so a start out of range or lower than the one before gives
                // an empty ring, which is skipped. Example: 5 points with starts {0,3,9} give
                // rings [0,3) and [3,5); the third ring has f = l = 5 and is dropped.
                const int32_t f = std::clamp(s[k], 0, int32_t(points.size()));
                const int32_t l = k + 1 < s.size() ? std::clamp(s[k + 1], f, int32_t(points.size()))
                                                   : int32_t(points.size());
                if (l <= f) continue;
                closedStarts.push_back(int32_t(closed.size()));
                closed.insert(closed.end(), points.begin() + f, points.begin() + l);
                // A ring whose last point differs from its first gets the first point appended.
                // Example: a four-corner square becomes five points.
                if (closed.back().X != points[size_t(f)].X ||
                    closed.back().Y != points[size_t(f)].Y)
                    closed.push_back(points[size_t(f)]);
            }
            points = std::move(closed);
            // A single ring drops its starts, so it is written as one part at 0.
            starts = closedStarts.size() > 1 ? closedStarts : std::vector<int32_t>{};
            OrientShapeRings(points, starts);
        }
    }
    // Returns 0 when every ring was empty.
    if (points.empty()) return 0;
    // The box is seeded from the first point, so it is never empty.
    TVyRect box{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TVyPoint &p : points) {
        box.X1 = std::min(box.X1, p.X);
        box.Y1 = std::min(box.Y1, p.Y);
        box.X2 = std::max(box.X2, p.X);
        box.Y2 = std::max(box.Y2, p.Y);
    }

    // The record.
    const int32_t parts = std::max<int32_t>(1, int32_t(starts.size()));
    int64_t contentSize;
    if (shapeType_ == stPoint)
        contentSize = 20;
    else
        contentSize = 44 + 4 * int64_t(parts) + 16 * int64_t(points.size());
    const int64_t shpEnd = shp_.size();
    // Offsets and lengths are stored as 16-bit word counts in an int32, so the new end of ".SHP"
    // must fit once halved.
    if ((shpEnd + 8 + contentSize) / 2 > INT32_MAX) throw EVyStreamError(SStreamWriteError);
    const int32_t recno = GetRecordCount() + 1;
    // The zero-filled buffer holds the 8-byte big-endian record header (number, content words)
    // before the little-endian content.
    QByteArray record(int(8 + contentSize), '\0');
    auto *r = reinterpret_cast<uint8_t *>(record.data());
    PutBE32(r, recno);
    PutBE32(r + 4, int32_t(contentSize / 2));
    uint8_t *c = r + 8;
    PutLE32(c, shapeType_);
    if (shapeType_ == stPoint) {
        PutLEDouble(c + 4, points[0].X);
        PutLEDouble(c + 12, points[0].Y);
    } else {
        PutLEDouble(c + 4, box.X1);
        PutLEDouble(c + 12, box.Y1);
        PutLEDouble(c + 20, box.X2);
        PutLEDouble(c + 28, box.Y2);
        PutLE32(c + 36, parts);
        PutLE32(c + 40, int32_t(points.size()));
        for (int32_t k = 0; k < parts; ++k)
            PutLE32(c + 44 + 4 * k, starts.empty() ? 0 : starts[size_t(k)]);
        uint8_t *p = c + 44 + 4 * parts;
        for (const TVyPoint &pt : points) {
            PutLEDouble(p, pt.X);
            PutLEDouble(p + 8, pt.Y);
            p += 16;
        }
    }
    QByteArray entry(8, '\0');
    // The index entry holds the offset of the record header in words (the old end of ".SHP"), and
    // the same content length.
    PutBE32(reinterpret_cast<uint8_t *>(entry.data()), int32_t(shpEnd / 2));
    PutBE32(reinterpret_cast<uint8_t *>(entry.data()) + 4, int32_t(contentSize / 2));

    // The file header's box covers the new shape (only the shape in a file
    // that had none).
    TVyRect fileBox = shapeHeader_.Box();
    // GetRecordCount still gives the count from before this append, so on an empty file the new
    // box replaces whatever the header held.
    fileBox = GetRecordCount() == 0
                  ? box
                  : TVyRect{std::min(fileBox.X1, box.X1), std::min(fileBox.Y1, box.Y1),
                            std::max(fileBox.X2, box.X2), std::max(fileBox.Y2, box.Y2)};
    shapeHeader_.SetBox(fileBox);

    // The record's row goes first: a table that refuses it stops the append
    // before the shape is written, so ".dbf" never ends a row short.
    if (table_) table_->Append(recno);

    // The files are unmapped for the writes and mapped again afterwards, so the mapping and the
    // sizes kept by Map take in the new record.
    Unmap();
    const int64_t shxEnd = shx_.size();
    WriteAt(shx_, entry, shxEnd);
    WriteAt(shp_, record, shpEnd);
    // A copy of the header carries each file's own length: the ".SHP" length covers the new
    // record, and the ".SHX" length is its old end plus 8.
    TVyShapeHeader h = shapeHeader_;
    h.SetFileLength(int32_t((shpEnd + record.size()) / 2));
    WriteAt(shp_, QByteArray(reinterpret_cast<const char *>(h.Bytes.data()), ShapeHeaderSize), 0);
    h.SetFileLength(int32_t((shxEnd + 8) / 2));
    WriteAt(shx_, QByteArray(reinterpret_cast<const char *>(h.Bytes.data()), ShapeHeaderSize), 0);
    shp_.flush();
    shx_.flush();
    // Only the ".SHP" length is kept in shapeHeader_.
    shapeHeader_.SetFileLength(int32_t((shpEnd + record.size()) / 2));
    // Entry reads through this mapping, so the new record is readable only after it.
    Map();

    const TVyRect ext = header_.Extension();
    // The layer extension follows the same rule as the file box and still sees the old count.
    header_.SetExtension(GetRecordCount() == 0
                             ? box
                             : TVyRect{std::min(ext.X1, box.X1), std::min(ext.Y1, box.Y1),
                                       std::max(ext.X2, box.X2), std::max(ext.Y2, box.Y2)});
    // The R-tree is updated only when one is open; otherwise the new box is not indexed.
    if (RTree && RTree->IsOpen()) RTree->Insert(box, recno);
    // The count is raised last, so the checks above saw the old count; from here Entry accepts
    // recno.
    header_.SetRecordCount(recno);
    if (TVyLayerHost *gis = GIS()) gis->DoAfterInsertEntity(this, recno);
    return recno;
}
