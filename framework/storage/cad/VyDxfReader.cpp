/*
 * Turns the bytes of an ASCII DXF file into a TVyCadDrawing. ReadDxfBytes first runs CheckCounts
 * over the raw group pairs, which rejects impossible counts and collects hatch pattern lines. It
 * then lets dxflib parse the bytes through TProgressBuffer into TBuilder, and finally walks model
 * space with Extent to set the drawing's bounds. TBuilder turns each parser callback into a
 * TVyCadEntity placed in the open block or in model space. Polylines, leaders, splines and hatches
 * span several callbacks, so each waits as one pending entity that Flush adds when the next
 * entity, sequence or block starts, or the reading ends.
 */
#include "framework/storage/cad/VyDxfReader.h"

#include "framework/storage/cad/VyCadGeometry.h"
#include "framework/storage/cad/VyCadText.h"

#include <QFile>
#include <QTransform>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

// Serves the file's bytes to the parser in chunks, telling the progress.
class TProgressBuffer : public std::streambuf {
public:
    // Keeps references only, so bytes and progress must outlive the buffer, as they do in
    // ReadDxfBytes.
    TProgressBuffer(const QByteArray &bytes, const TVyCadProgress &progress)
        : bytes_(bytes), progress_(progress)
    {}

protected:
    // Exposes the next chunk of up to 64 KiB in place, without copying, and reports the share read
    // so far only when it changes. Example: a 200 KiB file reports 32, 64, 96 and 100.
    int_type underflow() override
    {
        if (pos_ >= bytes_.size()) return traits_type::eof();
        const qsizetype chunk = std::min<qsizetype>(64 * 1024, bytes_.size() - pos_);
        char *begin = const_cast<char *>(bytes_.constData()) + pos_;
        setg(begin, begin, begin + chunk);
        pos_ += chunk;
        if (progress_) {
            const int percent = int(pos_ * 100 / std::max<qsizetype>(1, bytes_.size()));
            if (percent != last_) progress_(last_ = percent);
        }
        // Returns the first character of the new area without consuming it.
        return traits_type::to_int_type(*begin);
    }

private:
    const QByteArray &bytes_;
    const TVyCadProgress &progress_;
    qsizetype pos_ = 0;
    int last_ = -1;
};

// The pattern of one HATCH entity, in file order: the parser does not
// hand over the pattern definition lines, so the first pass keeps them.
struct THatchPattern {
    QByteArray Name;
    std::vector<TVyCadPatternLine> Lines;
};

[[noreturn]] void CountTooLarge(long long n)
{
    throw EVyCadError("The drawing is corrupted: a count of " + std::to_string(n) +
                      " exceeds what remains of the file");
}

// Walks the group pairs once, refuses counts larger than what remains and
// collects the hatches' pattern lines.
std::vector<THatchPattern> CheckCounts(const QByteArray &bytes)
{
    // Lines are split at '\n' and trimmed, so CR LF files work and values lose surrounding blanks.
    std::vector<std::pair<int, QByteArray>> pairs;
    qsizetype pos = 0;
    auto nextLine = [&](QByteArray &line) {
        if (pos >= bytes.size()) return false;
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0) end = bytes.size();
        line = bytes.mid(pos, end - pos).trimmed();
        pos = end + 1;
        return true;
    };
    QByteArray code, value;
    // A trailing code without a value is dropped.
    while (nextLine(code) && nextLine(value)) {
        bool ok = false;
        const int c = code.toInt(&ok);
        if (!ok) break;  // the parser stops at the same place
        pairs.emplace_back(c, value);
    }
    std::vector<THatchPattern> hatches;
    QByteArray entity;
    // Within a hatch: the pattern lines announced (78) and the dashes of
    // the current line (79); -1 before the count.
    long long lines = -1, dashes = 0;
    auto finite = [](const QByteArray &v) {
        const double d = v.toDouble();
        return std::isfinite(d) ? d : 0.0;
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        const int c = pairs[i].first;
        const QByteArray &v = pairs[i].second;
        // Counts the pairs from here to the end. Each counted item needs at least one pair, so a
        // larger count cannot be met. Example: a group 90 of 5000 with 40 pairs left throws.
        const long long remaining = (long long)(pairs.size() - i);
        // Every group 0 starts a new entity and ends any pattern collection. Each HATCH gets an
        // entry even without a pattern, so entry k belongs to the k-th hatch as addHatch counts
        // them.
        if (c == 0) {
            entity = v.toUpper();
            if (entity == "HATCH") hatches.emplace_back();
            lines = -1;
            continue;
        }
        const bool counted = (entity == "LWPOLYLINE" && c == 90) ||
                             (entity == "SPLINE" && (c == 72 || c == 73 || c == 74)) ||
                             (entity == "LEADER" && c == 76) ||
                             (entity == "HATCH" && (c == 78 || c == 79));
        if (counted) {
            const long long n = v.toLongLong();
            if (n < 0 || n > remaining) CountTooLarge(n);
        }
        if (entity != "HATCH") continue;
        // hatches.back() exists here, because entity only reads HATCH after the push above.
        THatchPattern &h = hatches.back();
        if (c == 2) h.Name = v.toUpper();
        if (c == 78) {
            // From the pattern count on, each group 53 starts a line (up to that count) and groups
            // 43..46, 79 and 49 fill the latest one. Groups before 78 are ignored.
            lines = v.toLongLong();
            continue;
        }
        if (lines < 0) continue;
        if (c == 53 && (long long)h.Lines.size() < lines) {
            h.Lines.emplace_back();
            h.Lines.back().Angle = finite(v);
            dashes = 0;
            continue;
        }
        if (h.Lines.empty()) continue;
        TVyCadPatternLine &l = h.Lines.back();
        switch (c) {
        case 43: l.Base.setX(finite(v)); break;
        case 44: l.Base.setY(finite(v)); break;
        case 45: l.Offset.setX(finite(v)); break;
        case 46: l.Offset.setY(finite(v)); break;
        case 79: dashes = v.toLongLong(); break;
        case 49:
            // Dash lengths beyond the count given by the last 79 are dropped.
            if ((long long)l.Dashes.size() < dashes) l.Dashes.push_back(finite(v));
            break;
        default: break;
        }
    }
    return hatches;
}

class TBuilder : public DL_CreationAdapter {
public:
    // patterns is the CheckCounts result, which addHatch consumes in order.
    TBuilder(DL_Dxf &dxf, TVyCadDrawing &out, std::vector<THatchPattern> patterns)
        : dxf_(dxf), out_(out), patterns_(std::move(patterns))
    {}

    void Finish() { Flush(); }

    // Either variable may come first, so the encoding is recomputed after each one. Before both
    // arrive, the default Cp949 equals CadEncodingOf of two empty strings.
    void setVariableString(const std::string &key, const std::string &value, int) override
    {
        if (key == "$ACADVER")
            version_ = value;
        else if (key == "$DWGCODEPAGE")
            codePage_ = value;
        encoding_ = CadEncodingOf(version_, codePage_);
    }
    void setVariableDouble(const std::string &key, double value, int) override
    {
        if (key == "$LTSCALE" && std::isfinite(value) && value > 0) out_.LineTypeScale = value;
    }

    void addLayer(const DL_LayerData &data) override
    {
        // Every table and entity callback flushes first, so a pending polyline or hatch is added
        // before anything that follows.
        Flush();
        TVyCadLayer layer;
        layer.Name = Text(data.name);
        layer.Color = attributes.getColor();
        layer.TrueColor = attributes.getColor24();
        layer.Frozen = (data.flags & 1) != 0;
        // An off layer gets its positive colour negated. A negative colour or the frozen flag
        // makes the layer start invisible.
        if (data.off && layer.Color > 0) layer.Color = -layer.Color;
        layer.LineType = Text(attributes.getLinetype());
        layer.Visible = layer.Color >= 0 && !layer.Frozen;
        // A layer is added only when FindLayer finds no layer of its name.
        if (!out_.FindLayer(layer.Name)) out_.Layers.push_back(layer);
    }
    // The parser hands over a line type's dashes before the line type itself.
    void addLinetype(const DL_LinetypeData &data) override
    {
        Flush();
        // Names are upper-cased here and in Base, so entity line types match regardless of case.
        out_.LineTypes[Text(data.name).toUpper()].Dashes = std::move(dashes_);
        dashes_.clear();
    }
    void addLinetypeDash(double length) override
    {
        // Non-finite dashes are skipped, and a line type keeps at most 64.
        if (std::isfinite(length) && dashes_.size() < 64) dashes_.push_back(length);
    }

    void addBlock(const DL_BlockData &data) override
    {
        Flush();
        const QString name = Text(data.name).toUpper();
        // Blocks are keyed by upper-cased name. A repeated definition reuses its entry after
        // clearing its entities, so the last definition's entities remain.
        block_ = &out_.Blocks[name];
        block_->Entities.clear();
        block_->Base = QPointF(data.bpx, data.bpy);
        paperBlock_ = name.startsWith(QLatin1String("*PAPER_SPACE"));
    }
    void endBlock() override
    {
        Flush();
        block_ = nullptr;
        paperBlock_ = false;
    }
    // A heavy polyline's vertices come as entities of their own: the
    // polyline ends with its sequence or with the next entity.
    // (The parser also reports a section end at many group-0 lines.)
    void endEntity() override
    {
        // An open polyline stays pending through its VERTEX entities; only endSequence or the next
        // entity's flush adds it.
        if (pending_ != Pending::Polyline) Flush();
    }
    void endSection() override { endEntity(); }
    void endSequence() override { Flush(); }

    void addPoint(const DL_PointData &data) override
    {
        Flush();
        TVyCadEntity e = Base();
        e.Lines.push_back(QPolygonF({QPointF(data.x, data.y)}));
        Add(std::move(e));
    }
    void addLine(const DL_LineData &data) override
    {
        Flush();
        TVyCadEntity e = Base();
        e.Lines.push_back(QPolygonF({QPointF(data.x1, data.y1), QPointF(data.x2, data.y2)}));
        Add(std::move(e));
    }
    void addArc(const DL_ArcData &data) override
    {
        Flush();
        TVyCadEntity e = Base();
        QPolygonF arc;
        // With a negative extrusion z the x axis flips. The centre x is negated, and each angle
        // becomes 180 minus the other end, which keeps counter-clockwise order. Example: 0..90
        // becomes 90..180.
        if (Mirrored())
            AppendArc(arc, QPointF(-data.cx, data.cy), data.radius, 180 - data.angle2,
                      180 - data.angle1);
        else
            AppendArc(arc, QPointF(data.cx, data.cy), data.radius, data.angle1, data.angle2);
        e.Lines.push_back(arc);
        Add(std::move(e));
    }
    void addCircle(const DL_CircleData &data) override
    {
        Flush();
        TVyCadEntity e = Base();
        e.Lines.push_back(
            CirclePolygon(QPointF(Mirrored() ? -data.cx : data.cx, data.cy), data.radius));
        Add(std::move(e));
    }
    void addEllipse(const DL_EllipseData &data) override
    {
        Flush();
        TVyCadEntity e = Base();
        e.Lines.push_back(EllipsePolygon(QPointF(data.cx, data.cy), QPointF(data.mx, data.my),
                                         data.ratio, data.angle1, data.angle2));
        Add(std::move(e));
    }
    void addPolyline(const DL_PolylineData &data) override
    {
        Flush();
        pending_ = Pending::Polyline;
        polylineClosed_ = (data.flags & 1) != 0;
        // The extrusion is read now, because the vertices arrive later as entities of their own.
        polylineMirrored_ = Mirrored();
        pendingEntity_ = Base();
        vertices_.clear();
    }
    void addVertex(const DL_VertexData &data) override
    {
        // Vertices count only while a polyline or leader is pending, up to ten million. Mirroring
        // negates x and the bulge, since the mirrored arc turns the other way.
        if (pending_ == Pending::Polyline && vertices_.size() < 10000000)
            vertices_.push_back({QPointF(polylineMirrored_ ? -data.x : data.x, data.y),
                                 polylineMirrored_ ? -data.bulge : data.bulge});
    }
    void addSpline(const DL_SplineData &data) override
    {
        Flush();
        pending_ = Pending::Spline;
        splineDegree_ = int(data.degree);
        pendingEntity_ = Base();
        pendingEntity_.Closed = false;
        control_.clear();
        weights_.clear();
        knots_.clear();
        fit_.clear();
    }
    void addControlPoint(const DL_ControlPointData &data) override
    {
        if (pending_ == Pending::Spline) {
            control_.emplace_back(data.x, data.y);
            // Weights run parallel to the control points, one per point.
            weights_.push_back(data.w);
        }
    }
    void addFitPoint(const DL_FitPointData &data) override
    {
        if (pending_ == Pending::Spline) fit_.emplace_back(data.x, data.y);
    }
    void addKnot(const DL_KnotData &data) override
    {
        if (pending_ == Pending::Spline) knots_.push_back(data.k);
    }
    void addLeader(const DL_LeaderData &) override
    {
        Flush();
        pending_ = Pending::Polyline;
        polylineClosed_ = false;
        polylineMirrored_ = false;
        pendingEntity_ = Base();
        vertices_.clear();
    }
    void addLeaderVertex(const DL_LeaderVertexData &data) override
    {
        // Leader vertices join with straight segments, with no bulge.
        if (pending_ == Pending::Polyline) vertices_.push_back({QPointF(data.x, data.y), 0});
    }
    void addSolid(const DL_SolidData &data) override { AddQuad(data); }
    void addTrace(const DL_TraceData &data) override { AddQuad(data); }
    void add3dFace(const DL_3dFaceData &data) override
    {
        Flush();
        TVyCadEntity e = Base();
        QPolygonF face;
        // The four corners make one closed outline.
        for (int i = 0; i < 4; ++i) face << QPointF(data.x[i], data.y[i]);
        e.Lines.push_back(face);
        e.Closed = true;
        Add(std::move(e));
    }

    void addText(const DL_TextData &data) override
    {
        Flush();
        TVyCadEntity e = Base();
        e.Kind = TVyCadEntity::ekText;
        e.Text = PlainText(Text(data.text));
        // Any justification means the alignment point holds the position; aligned (3) and fit (5)
        // go back to the insertion point.
        const bool aligned = data.hJustification != 0 || data.vJustification != 0;
        e.Position = aligned ? QPointF(data.apx, data.apy) : QPointF(data.ipx, data.ipy);
        e.Height = data.height;
        e.Angle = data.angle;
        e.WidthFactor = data.xScaleFactor > 0 ? data.xScaleFactor : 1;
        // Horizontal 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit;
        // vertical 0 baseline, 1 bottom, 2 middle, 3 top. Attachment: the
        // 1..9 grid of multi-line text, 10..12 the baseline.
        int column = 0;
        switch (data.hJustification) {
        case 1:
        case 4: column = 1; break;
        case 2: column = 2; break;
        case 3:
        case 5: e.Position = QPointF(data.ipx, data.ipy); break;
        default: break;
        }
        int row = 3;  // baseline
        if (data.hJustification == 4)
            row = 1;
        else if (data.vJustification == 3)
            row = 0;
        else if (data.vJustification == 2)
            row = 1;
        else if (data.vJustification == 1)
            row = 2;
        // Example: right (2) with top (3) gives row 0, column 2, attachment 3. Left on the
        // baseline gives row 3, attachment 10. Middle (4) forces row 1, attachment 5.
        e.Attachment = row * 3 + column + 1;
        if (Mirrored()) e.Position.setX(-e.Position.x());
        Add(std::move(e));
    }
    // Only attributes whose group 70 has bit 1 clear are added, through addText.
    void addAttribute(const DL_AttributeData &data) override
    {
        // Attribute values of an insert stand in world coordinates.
        if ((dxf_.getIntValue(70, 0) & 1) == 0) addText(data);
    }
    // Group 3 chunks arrive before the final text and are joined in front of it.
    void addMTextChunk(const std::string &text) override { mtextChunks_ += text; }
    void addMText(const DL_MTextData &data) override
    {
        Flush();
        TVyCadEntity e = Base();
        e.Kind = TVyCadEntity::ekText;
        e.MText = true;
        e.Text = PlainMText(Text(mtextChunks_ + data.text));
        // Cleared after use so the next MText starts empty.
        mtextChunks_.clear();
        e.Position = QPointF(data.ipx, data.ipy);
        e.Height = data.height;
        e.WidthFactor = data.width;
        // Attachments out of range are pulled into 1..9.
        e.Attachment = std::clamp(data.attachmentPoint, 1, 9);
        // The parser's own angle is in degrees or radians depending on memory
        // it never sets; group 50 holds degrees.
        if (data.dirx != 0 || data.diry != 0)
            e.Angle = std::atan2(data.diry, data.dirx);
        else
            e.Angle = dxf_.getRealValue(50, 0.0) * M_PI / 180;
        Add(std::move(e));
    }

    void addInsert(const DL_InsertData &data) override
    {
        Flush();
        TVyCadEntity e = Base();
        e.Kind = TVyCadEntity::ekInsert;
        e.Block = Text(data.name).toUpper();
        e.Position = QPointF(Mirrored() ? -data.ipx : data.ipx, data.ipy);
        // A zero scale is taken as 1. Mirroring negates the position x, the x scale and the angle,
        // which is converted from degrees.
        e.ScaleX = data.sx == 0 ? 1 : data.sx;
        e.ScaleY = data.sy == 0 ? 1 : data.sy;
        if (Mirrored()) e.ScaleX = -e.ScaleX;
        e.Angle = (Mirrored() ? -data.angle : data.angle) * M_PI / 180;
        // Rows and columns are each held to 1..1000, bounding the copies that Extent walks.
        e.Columns = std::clamp(data.cols, 1, 1000);
        e.Rows = std::clamp(data.rows, 1, 1000);
        e.ColumnSpacing = data.colSp;
        e.RowSpacing = data.rowSp;
        Add(std::move(e));
    }
    // Dimensions draw as their anonymous blocks, which stand in world
    // coordinates.
    void AddDimension()
    {
        Flush();
        // Group 2 names the dimension's block, and without it nothing is added. The entity keeps
        // the default position, scale and angle.
        const std::string block = dxf_.getStringValue(2, "");
        if (block.empty()) return;
        TVyCadEntity e = Base();
        e.Kind = TVyCadEntity::ekInsert;
        e.Block = Text(block).toUpper();
        Add(std::move(e));
    }
    void addDimAlign(const DL_DimensionData &, const DL_DimAlignedData &) override
    {
        AddDimension();
    }
    void addDimLinear(const DL_DimensionData &, const DL_DimLinearData &) override
    {
        AddDimension();
    }
    void addDimRadial(const DL_DimensionData &, const DL_DimRadialData &) override
    {
        AddDimension();
    }
    void addDimDiametric(const DL_DimensionData &, const DL_DimDiametricData &) override
    {
        AddDimension();
    }
    void addDimAngular(const DL_DimensionData &, const DL_DimAngular2LData &) override
    {
        AddDimension();
    }
    void addDimAngular3P(const DL_DimensionData &, const DL_DimAngular3PData &) override
    {
        AddDimension();
    }
    void addDimOrdinate(const DL_DimensionData &, const DL_DimOrdinateData &) override
    {
        AddDimension();
    }

    void addHatch(const DL_HatchData &data) override
    {
        Flush();
        pending_ = Pending::Hatch;
        pendingEntity_ = Base();
        pendingEntity_.Kind = TVyCadEntity::ekHatch;
        pendingEntity_.Solid = data.solid;
        // The hatches come in file order; the name guards the pairing.
        const size_t index = hatchCount_++;
        if (!data.solid && index < patterns_.size() &&
            patterns_[index].Name == QByteArray::fromStdString(data.pattern).toUpper())
            pendingEntity_.Pattern = std::move(patterns_[index].Lines);
    }
    // The parser opens a loop at a polyline boundary's flags (92) and again
    // at its vertex count (93): a loop still empty is taken for the next.
    void addHatchLoop(const DL_HatchLoopData &) override
    {
        if (pending_ != Pending::Hatch) return;
        std::vector<QPolygonF> &loops = pendingEntity_.Lines;
        // Example: a polyline boundary calls this at 92 and again at 93. The second call finds the
        // first loop still empty and reuses it.
        if (loops.empty() || !loops.back().isEmpty()) loops.emplace_back();
    }
    void addHatchEdge(const DL_HatchEdgeData &edge) override
    {
        if (pending_ != Pending::Hatch) return;
        // Edges that come before any loop get one.
        if (pendingEntity_.Lines.empty()) pendingEntity_.Lines.emplace_back();
        QPolygonF &loop = pendingEntity_.Lines.back();
        if (!edge.vertices.empty()) {
            std::vector<TVyBulgeVertex> vertices;
            for (const std::vector<double> &v : edge.vertices) {
                if (v.size() >= 2)
                    vertices.push_back({QPointF(v[0], v[1]), v.size() >= 3 ? v[2] : 0});
            }
            // A polyline boundary is closed with its bulges and appended to the loop.
            loop << BulgePolygon(vertices, true);
            return;
        }
        switch (edge.type) {
        case 1:
            // Only a line edge on an empty loop adds its start; later edges start where the loop's
            // last point is.
            if (loop.isEmpty()) loop << QPointF(edge.x1, edge.y1);
            loop << QPointF(edge.x2, edge.y2);
            break;
        case 2: {
            QPolygonF arc;
            // Arc angles arrive in radians here, and AppendArc is given degrees.
            const double a1 = edge.angle1 * 180 / M_PI, a2 = edge.angle2 * 180 / M_PI;
            // A clockwise edge keeps its angles negated.
            if (edge.ccw) {
                AppendArc(arc, QPointF(edge.cx, edge.cy), edge.radius, a1, a2);
            } else {
                AppendArc(arc, QPointF(edge.cx, edge.cy), edge.radius, -a2, -a1);
                // Example: stored 30..90 gives the arc from -90 to -30, reversed so it runs from
                // -30 to -90, clockwise from the edge's start.
                std::reverse(arc.begin(), arc.end());
            }
            loop << arc;
            break;
        }
        case 3: {
            const QPointF centre(edge.cx, edge.cy), major(edge.mx, edge.my);
            QPolygonF arc =
                edge.ccw ? EllipsePolygon(centre, major, edge.ratio, edge.angle1, edge.angle2)
                         : EllipsePolygon(centre, major, edge.ratio, -edge.angle2, -edge.angle1);
            // Ellipse angles pass unconverted, and clockwise edges are reversed the same way.
            if (!edge.ccw) std::reverse(arc.begin(), arc.end());
            loop << arc;
            break;
        }
        case 4: {
            std::vector<QPointF> control;
            for (const std::vector<double> &p : edge.controlPoints) {
                if (p.size() >= 2) control.emplace_back(p[0], p[1]);
            }
            loop << SplinePolygon(int(edge.degree), control, edge.knots, edge.weights);
            break;
        }
        default: break;
        }
    }

private:
    enum class Pending { None, Polyline, Spline, Hatch };

    // Uses encoding_ as it stands at the call.
    QString Text(const std::string &bytes) const { return DecodeCadText(bytes, encoding_); }

    // True when the entity's extrusion points down the z axis.
    bool Mirrored() { return getExtrusion() && getExtrusion()->getDirection()[2] < 0; }

    TVyCadEntity Base()
    {
        TVyCadEntity e;
        e.Layer = Text(attributes.getLayer());
        e.Color = attributes.getColor();
        e.TrueColor = attributes.getColor24();
        e.LineType = Text(attributes.getLinetype()).toUpper();
        const double scale = attributes.getLinetypeScale();
        e.LineTypeScale = std::isfinite(scale) && scale > 0 ? scale : 1;
        // Records the entity's paper-space flag (group 67) for Add. That is why every callback
        // flushes before calling Base: a later flush would add the pending entity with the new
        // entity's flag.
        inPaperSpace_ = dxf_.getIntValue(67, 0) != 0;
        return e;
    }

    void Add(TVyCadEntity &&e)
    {
        // Block contents are kept whatever their space; only top-level entities are filtered.
        if (block_) {
            block_->Entities.push_back(std::move(e));
            return;
        }
        if (inPaperSpace_ || paperBlock_) return;  // paper space is not drawn
        out_.ModelSpace.push_back(std::move(e));
    }

    template <class T> void AddQuad(const T &data)
    {
        Flush();
        TVyCadEntity e = Base();
        e.Kind = TVyCadEntity::ekHatch;
        e.Solid = true;
        // Solids list their corners in a zigzag: 1, 2, 4, 3 around.
        e.Lines.push_back(
            QPolygonF({QPointF(data.x[0], data.y[0]), QPointF(data.x[1], data.y[1]),
                       QPointF(data.x[3], data.y[3]), QPointF(data.x[2], data.y[2])}));
        Add(std::move(e));
    }

    void Flush()
    {
        // pending_ is reset before adding, so a second Flush (endSequence, then the next entity)
        // finds nothing and never adds the moved-from entity again.
        const Pending pending = pending_;
        pending_ = Pending::None;
        switch (pending) {
        case Pending::Polyline:
            // A polyline or leader without vertices is dropped.
            if (!vertices_.empty()) {
                pendingEntity_.Lines.push_back(BulgePolygon(vertices_, polylineClosed_));
                Add(std::move(pendingEntity_));
            }
            vertices_.clear();
            break;
        case Pending::Spline:
            if (!control_.empty()) {
                bool weighted = false;
                // Weights are passed only when one of them differs from 1, so plain splines go
                // unweighted.
                for (double w : weights_) weighted = weighted || w != 1.0;
                pendingEntity_.Lines.push_back(SplinePolygon(
                    splineDegree_, control_, knots_, weighted ? weights_ : std::vector<double>{}));
                Add(std::move(pendingEntity_));
            } else if (!fit_.empty()) {
                pendingEntity_.Lines.push_back(FitPointPolygon(fit_));
                Add(std::move(pendingEntity_));
            }
            break;
        case Pending::Hatch:
            // Empty loops left by addHatchLoop are removed, and a hatch with no loop left is
            // dropped.
            std::erase_if(pendingEntity_.Lines,
                          [](const QPolygonF &loop) { return loop.isEmpty(); });
            if (!pendingEntity_.Lines.empty()) Add(std::move(pendingEntity_));
            break;
        case Pending::None: break;
        }
    }

    DL_Dxf &dxf_;
    TVyCadDrawing &out_;
    std::vector<THatchPattern> patterns_;
    size_t hatchCount_ = 0;
    TVyCadBlock *block_ = nullptr;
    bool paperBlock_ = false;
    bool inPaperSpace_ = false;
    std::vector<double> dashes_;
    std::string version_, codePage_;
    TVyCadEncoding encoding_ = TVyCadEncoding::Cp949;
    std::string mtextChunks_;

    Pending pending_ = Pending::None;
    TVyCadEntity pendingEntity_;
    std::vector<TVyBulgeVertex> vertices_;
    bool polylineClosed_ = false;
    bool polylineMirrored_ = false;
    int splineDegree_ = 3;
    std::vector<QPointF> control_, fit_;
    std::vector<double> weights_, knots_;
};

void Grow(QRectF &box, bool &any, QPointF p)
{
    // Non-finite points are ignored. The first finite one makes a zero-size box at itself, and
    // later ones widen it.
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return;
    if (!any) {
        box = QRectF(p, QSizeF(0, 0));
        any = true;
        return;
    }
    box.setLeft(std::min(box.left(), p.x()));
    box.setRight(std::max(box.right(), p.x()));
    box.setTop(std::min(box.top(), p.y()));
    box.setBottom(std::max(box.bottom(), p.y()));
}

// The box of a list of entities in their own coordinates (y grows up, so
// "top" here is the smaller y).
void Extent(const TVyCadDrawing &d, const std::vector<TVyCadEntity> &entities, const QTransform &t,
            int depth, QRectF &box, bool &any)
{
    // The depth limit ends a block that inserts itself, directly or through others, after 16
    // levels.
    if (depth > 16) return;
    for (const TVyCadEntity &e : entities) {
        switch (e.Kind) {
        case TVyCadEntity::ekPolyline:
        case TVyCadEntity::ekHatch:
            for (const QPolygonF &line : e.Lines) {
                for (const QPointF &p : line) Grow(box, any, t.map(p));
            }
            break;
        // A text counts by its position only.
        case TVyCadEntity::ekText: Grow(box, any, t.map(e.Position)); break;
        case TVyCadEntity::ekInsert: {
            const auto block = d.Blocks.find(e.Block);
            if (block == d.Blocks.end()) break;
            // Each array copy is walked in full.
            for (int r = 0; r < e.Rows; ++r) {
                for (int c = 0; c < e.Columns; ++c) {
                    // Qt applies the last call first. A block point is moved by minus the base,
                    // scaled, shifted by its column and row spacing, rotated and placed at the
                    // position. local * t then applies the outer transform.
                    QTransform local;
                    local.translate(e.Position.x(), e.Position.y());
                    local.rotateRadians(e.Angle);
                    local.translate(c * e.ColumnSpacing, r * e.RowSpacing);
                    local.scale(e.ScaleX, e.ScaleY);
                    local.translate(-block->second.Base.x(), -block->second.Base.y());
                    Extent(d, block->second.Entities, local * t, depth + 1, box, any);
                }
            }
            break;
        }
        }
    }
}

}  // namespace

TVyCadDrawing ReadDxfBytes(const QByteArray &bytes, const TVyCadProgress &progress)
{
    // Binary files are recognised by their leading sentinel and refused.
    if (bytes.startsWith("AutoCAD Binary DXF"))
        throw EVyCadError("Binary DXF drawings are not supported");
    // The pre-pass runs before dxflib, so a corrupt count throws before the parser sees it.
    std::vector<THatchPattern> patterns = CheckCounts(bytes);
    TVyCadDrawing drawing;
    DL_Dxf dxf;
    TBuilder builder(dxf, drawing, std::move(patterns));
    TProgressBuffer buffer(bytes, progress);
    std::istream stream(&buffer);
    bool ok = false;
    try {
        ok = dxf.in(stream, &builder);
    } catch (const std::bad_alloc &) {
        throw EVyCadError("The drawing is too large to open");
    }
    if (!ok) throw EVyCadError("The file is not a DXF drawing");
    // Adds the entity still pending at the end of the file.
    builder.Finish();
    // A parse that produced no layers, entities or blocks counts as not a DXF file.
    if (drawing.Layers.empty() && drawing.ModelSpace.empty() && drawing.Blocks.empty())
        throw EVyCadError("The file is not a DXF drawing");
    QRectF box;
    bool any = false;
    Extent(drawing, drawing.ModelSpace, QTransform(), 0, box, any);
    if (any) {
        drawing.Left = box.left();
        drawing.Right = box.right();
        // In QRectF terms the box's top is its smallest y, so it becomes Bottom, and the box's
        // bottom becomes Top. With no finite point, the drawing keeps the extents it was created
        // with.
        drawing.Bottom = box.top();
        drawing.Top = box.bottom();
    }
    return drawing;
}

TVyCadDrawing ReadDxfFile(const QString &fileName, const TVyCadProgress &progress)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw EVyCadError("Cannot open " + fileName.toStdString());
    // The whole file is read into memory before parsing.
    return ReadDxfBytes(file.readAll(), progress);
}
