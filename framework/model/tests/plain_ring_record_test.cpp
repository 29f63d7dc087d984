// Plain polygon records read in place: a record the painter may draw from
// its bytes reads to the same points, pen and brush as the entity; every
// other polygon, and every shortened or damaged record, answers false.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyRecordList.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyPlainRingRecord.h"
#include "framework/model/entities/VyPolygon.h"

namespace {

// A closed five-point ring whose last point repeats the first. It has a fractional x, a negative
// pen width and brush colours that are all nonzero, so each field has a distinct value to compare.
std::unique_ptr<TVyPolygon> Square()
{
    auto p = std::make_unique<TVyPolygon>(5, true);
    p->Points().AddPoints({{10, 20}, {10, 60}, {50.5, 60}, {50.5, 20}, {10, 20}});
    p->SetID(77);
    p->BrushTool()->Pattern = 1;
    p->BrushTool()->ForeColor = 0x00336699;
    p->BrushTool()->BackColor = 0x00010203;
    p->PenTool()->Style = 1;
    p->PenTool()->Color = 0x00FF0000;
    p->PenTool()->Width = -0.5;
    return p;
}

QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

// Passes the raw buffer with its exact length, so the reader must judge validity from the size
// alone and never look past it.
bool Read(const QByteArray &bytes, TVyPlainRingRecord &out)
{
    return ReadPlainRingRecord(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size(),
                               out);
}

// plain is what ReadPlainRingRecord must return after change is applied to the square.
struct Case {
    const char *name;
    bool plain;
    std::function<void(TVyPolygon &)> change;
};

TEST(PlainRingRecord, PlainPolygonsOnlyAndTheSameValuesAsTheEntity)
{
    const Case cases[] = {
        {"filled and outlined", true, [](TVyPolygon &) {}},
        {"with record text", true, [](TVyPolygon &p) { p.SetRecordText("제방 3"); }},
        {"hollow, no outline", true,
         [](TVyPolygon &p) {
             p.BrushTool()->Pattern = 0;
             p.PenTool()->Style = 0;
         }},
        {"open ring", true, [](TVyPolygon &p) { p.Points().Delete(4); }},
        // Brush and pen values the drawing decides on later.
        {"hatch", true, [](TVyPolygon &p) { p.BrushTool()->Pattern = 12; }},
        {"gradient", true, [](TVyPolygon &p) { p.BrushTool()->GradientFill = 1; }},
        {"line type", true, [](TVyPolygon &p) { p.PenTool()->Style = -3; }},
        {"part fill", false, [](TVyPolygon &p) { p.BrushTool()->FillFactor = 0.5f; }},
        {"shadow", false, [](TVyPolygon &p) { p.SetShadow(true); }},
        {"direction marks", false, [](TVyPolygon &p) { p.SetDirectionMarks(true); }},
        {"arc segment", false, [](TVyPolygon &p) { p.ArcSegments().Add(1); }},
        {"two parts", false,
         [](TVyPolygon &p) {
             p.Points().StartNewPart();
             p.Points().AddPoints({{20, 30}, {20, 40}, {30, 40}, {20, 30}});
         }},
        {"two points", false,
         [](TVyPolygon &p) {
             p.Points().Clear();
             p.Points().AddPoints({{0, 0}, {1, 1}});
         }},
        {"node links", false,
         [](TVyPolygon &p) {
             auto nodes = std::make_unique<TVyNodeAssocList>();
             nodes->Add(TVyNodeAssoc{});
             p.SetNodeAssocs(std::move(nodes));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TVyPolygon> p = Square();
        c.change(*p);
        const QByteArray bytes = Record(*p);
        TVyPlainRingRecord plain;
        // When the record is plain, the same bytes are also read as a full polygon, and every
        // value must agree with the in-place reading.
        ASSERT_EQ(Read(bytes, plain), c.plain);
        if (!c.plain) continue;
        TVyMemoryStream s(bytes);
        std::unique_ptr<TVyEntity> e = ReadEntityRecord(idPolygon, s);
        const TVyVector &points = e->DrawPoints();
        ASSERT_EQ(int(plain.Points.size()), points.Count());
        // Points are compared with the entity's DrawPoints, not its stored Points, because those
        // are what the painter would use.
        for (int i = 0; i < points.Count(); ++i) EXPECT_EQ(plain.Points[size_t(i)], points[i]);
        EXPECT_EQ(plain.Extent, e->Extent());
        EXPECT_EQ(plain.Pen.Style, e->PenTool()->Style);
        EXPECT_EQ(plain.Pen.Color, e->PenTool()->Color);
        EXPECT_EQ(plain.Pen.Width, e->PenTool()->Width);
        EXPECT_EQ(plain.Brush.Pattern, e->BrushTool()->Pattern);
        EXPECT_EQ(plain.Brush.ForeColor, e->BrushTool()->ForeColor);
        EXPECT_EQ(plain.Brush.BackColor, e->BrushTool()->BackColor);
        EXPECT_EQ(plain.Brush.GradientFill, e->BrushTool()->GradientFill);
        EXPECT_EQ(plain.Brush.FillFactor, e->BrushTool()->FillFactor);
    }
}

TEST(PlainRingRecord, ShortenedOrDamagedRecordsAreNotPlain)
{
    std::unique_ptr<TVyPolygon> p = Square();
    p->SetRecordText("ab");
    const QByteArray whole = Record(*p);
    TVyPlainRingRecord plain;
    ASSERT_TRUE(Read(whole, plain));
    // Every shortened record, copied so that nothing lies past its end.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const QByteArray part = whole.left(n);
        EXPECT_FALSE(Read(part, plain)) << n << " bytes";
    }
    // Counts that exceed the record; a coordinate that is no number.
    const int textCount = 4 + 1 + 4, pointCount = textCount + 4 + 2 + 4;
    auto damaged = [&](int at, int32_t value) {
        QByteArray b = whole;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    // 1 << 30 = 1073741824 text bytes, far more than the record holds.
    EXPECT_FALSE(Read(damaged(textCount, 1 << 30), plain));
    // A negative length reads as no text; the text's bytes then stand where
    // the part count should.
    EXPECT_FALSE(Read(damaged(textCount, -5), plain));
    // 1 << 28 = 268435456 points can't fit, and -1 is no count at all. Both must answer false.
    EXPECT_FALSE(Read(damaged(pointCount, 1 << 28), plain));
    EXPECT_FALSE(Read(damaged(pointCount, -1), plain));
    QByteArray nan = whole;
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(nan.data() + pointCount + 4, &notANumber, 8);
    EXPECT_FALSE(Read(nan, plain));
}

}  // namespace
