/*
 * Stores, reads and writes the dash patterns of a raster line type, builds them from the rows of a
 * bitmap, and works out the period used for drawing. Each stream load reads into locals and
 * assigns only once every read has succeeded, so a read that raises leaves the object as it was.
 * Clear, AddPattern and LoadFromStream set the period back to 0, which makes DrawPolyline compute
 * it again before drawing.
 */
#include "framework/model/drawing/VyRasterLineType.h"

#include <QImage>

#include <algorithm>

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"

int64_t TVyDashPattern::RunTotal() const
{
    int64_t total = 0;
    for (int32_t i = 0; i < Runs.Count(); ++i) total += Runs[i];
    return total;
}

void TVyDashPattern::SaveToStream(TVyStream &stream) const
{
    stream.WriteBool(Solid);
    stream.WriteInt32(Offset);
    stream.WriteInt32(Runs.Count());
    for (int32_t i = 0; i < Runs.Count(); ++i) stream.WriteUInt16(Runs[i]);
}

void TVyDashPattern::LoadFromStream(TVyStream &stream)
{
    const bool solid = stream.ReadBool();
    const int32_t offset = stream.ReadInt32();
    const int32_t count = stream.ReadInt32();
    // Each run takes 2 bytes, so a count larger than what remains raises here, before any capacity
    // is set from it.
    stream.CheckAvailable(count, 2);
    TVyWordList runs;
    runs.SetCapacity(count);
    for (int32_t i = 0; i < count; ++i) runs.Add(stream.ReadUInt16());
    // Assigned only after the whole record has been read.
    Solid = solid;
    Offset = offset;
    Runs = runs;
}

void TVyRasterLineType::Clear()
{
    patterns_.clear();
    period_ = 0;
}

TVyDashPattern &TVyRasterLineType::AddPattern(int32_t offset)
{
    patterns_.push_back(std::make_unique<TVyDashPattern>());
    patterns_.back()->Offset = offset;
    period_ = 0;
    return *patterns_.back();
}

void TVyRasterLineType::LoadFromBitmap(const QImage &bitmap)
{
    Clear();
    const QImage image = bitmap.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    // With height 5, middle is 2 and rows 0..4 get offsets 2..-2. With height 4, middle is 1 and
    // the offsets are 1, 0, -1, -2.
    const int middle = (image.height() - 1) / 2;
    // Any pixel whose RGB is not pure white counts as ink, and alpha is ignored.
    auto ink = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu; };
    for (int row = 0; row < image.height(); ++row) {
        int inked = 0;
        for (int x = 0; x < width; ++x) inked += ink(x, row) ? 1 : 0;
        if (inked == 0) continue;
        TVyDashPattern &pattern = AddPattern(middle - row);
        if (inked == width) {
            pattern.Solid = true;
            continue;
        }
        // Runs always start with "on". Row white, ink, ink, white gives runs 0, 1, 2, 1: the first
        // white pixel closes an empty "on" run.
        bool on = true;
        int length = 0;
        for (int x = 0; x < width; ++x) {
            if (ink(x, row) == on) {
                ++length;
            } else {
                // Runs are stored as u16, so a run longer than 65535 pixels is cut to 65535.
                pattern.Runs.Add(uint16_t(std::min(length, 0xFFFF)));
                length = 1;
                on = !on;
            }
        }
        if (length > 0) pattern.Runs.Add(uint16_t(std::min(length, 0xFFFF)));
    }
}

void TVyRasterLineType::ComputePeriod()
{
    period_ = 0;
    bool anyDashed = false;
    for (const auto &p : patterns_) {
        if (p->Plain()) continue;
        anyDashed = true;
        period_ = std::max(period_, p->RunTotal());
    }
    // With every pattern plain, a period of 1 keeps DrawPolyline from returning early. With no
    // patterns it stays 0, and nothing is drawn.
    if (!anyDashed && !patterns_.empty()) period_ = 1;
}

void TVyRasterLineType::SaveToStream(TVyStream &stream) const
{
    WriteStrToStream(Name, stream);
    stream.WriteInt32(int32_t(patterns_.size()));
    for (const auto &p : patterns_) p->SaveToStream(stream);
}

void TVyRasterLineType::LoadFromStream(TVyStream &stream)
{
    const QString name = ReadStrFromStream(stream);
    const int32_t count = stream.ReadInt32();
    // Each pattern takes at least 9 bytes.
    stream.CheckAvailable(count, 9);
    std::vector<std::unique_ptr<TVyDashPattern>> patterns;
    patterns.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        auto p = std::make_unique<TVyDashPattern>();
        p->LoadFromStream(stream);
        patterns.push_back(std::move(p));
    }
    Name = name;
    // Replaced only after every pattern has loaded.
    patterns_ = std::move(patterns);
    period_ = 0;
}
