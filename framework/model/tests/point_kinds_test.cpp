// The kinds on one position and the composite kinds: none, point, place,
// node, node link, spline and group. Records round-trip byte for byte,
// have the sizes their layouts give, and damaged records raise.
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/entities/VyNetwork.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VySpline.h"
#include "framework/model/system/VyPreferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
// Serializes an entity to bytes for the size and round-trip checks.
QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

// Reads a record by kind byte and fails the test if any bytes are left unread.
std::unique_ptr<TVyEntity> ReadBack(uint8_t kind, const QByteArray &bytes)
{
    TVyMemoryStream s(bytes);
    std::unique_ptr<TVyEntity> e = ReadEntityRecord(kind, s);
    EXPECT_EQ(s.Position(), s.Size()) << "record not read to its end";
    return e;
}

// The symbol is set before UpdateExtension so that the extent reflects the height of 12.5. The
// non-ASCII text makes the record's text bytes differ from the QString's length.
std::unique_ptr<TVyPlace> LabelledPlace()
{
    auto p = std::make_unique<TVyPlace>(TVyPoint{100.5, -20.25});
    p->SetID(77);
    p->SymbolTool()->Index = 3;
    p->SymbolTool()->Rotangle = 0.5f;
    p->SymbolTool()->Height = 12.5;
    p->SetText(QString::fromUtf8("수위표 A"));
    p->UpdateExtension();
    return p;
}

std::unique_ptr<TVyEntity> NoneKind()
{
    auto e = std::make_unique<TVyNone>();
    e->SetID(-4);
    return e;
}

std::unique_ptr<TVyEntity> PointKind()
{
    auto e = std::make_unique<TVyPointEntity>(TVyPoint{1.25, -7}, 0x00FF8040);
    e->SetID(9);
    return e;
}

// A node whose three links add a count and three int32 values to its record.
std::unique_ptr<TVyEntity> NodeKind()
{
    auto n = std::make_unique<TVyNode>(TVyPoint{5, 6});
    n->SymbolTool()->Height = -8;  // points
    n->UpdateExtension();
    for (int r : {3, 14, 15}) n->GetLinkList().Add(r);
    return n;
}

// The from node, to node and flag become the 9 bytes that follow the polyline record.
std::unique_ptr<TVyEntity> LinkKind()
{
    auto l = std::make_unique<TVyNodeLink>(2, true);
    l->Points().AddPoints(TVyPointArray{{5, 6}, {10, 8}, {20, 8}});
    l->SetFromNode(3);
    l->SetToNode(14);
    l->SetLinkFlag(1);
    return l;
}

std::unique_ptr<TVyEntity> SplineKind()
{
    auto s = std::make_unique<TVySpline>(2, true);
    s->Points().AddPoints(TVyPointArray{{0, 0}, {10, 10}, {20, 0}, {30, 10}});
    s->SetSampleCount(40);
    return s;
}

// Nests a group inside a group beside a spline and a none, so a round trip must recurse and keep
// the group type 2 on the outer group.
std::unique_ptr<TVyEntity> GroupOfGroups()
{
    auto inner = std::make_unique<TVyGroupEntity>();
    inner->Add(PointKind());
    inner->Add(LabelledPlace());
    auto outer = std::make_unique<TVyGroupEntity>();
    outer->SetGroupType(2);
    outer->Add(std::move(inner));
    outer->Add(SplineKind());
    outer->Add(NoneKind());
    return outer;
}

struct Sample {
    const char *name;
    std::function<std::unique_ptr<TVyEntity>()> make;
};

const Sample kSamples[] = {
    {"none", NoneKind},
    {"point", PointKind},
    {"place", [] { return std::unique_ptr<TVyEntity>(LabelledPlace()); }},
    {"node", NodeKind},
    {"node link", LinkKind},
    {"spline", SplineKind},
    {"group of groups", GroupOfGroups},
};
}  // namespace

TEST(PointKinds, RecordsRoundTripByteIdenticalAlsoWithTheHighKindBit)
{
    for (const Sample &s : kSamples) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<TVyEntity> e = s.make();
        const QByteArray first = Record(*e);
        // Each record is read twice: once with the plain kind and once with 0x80 set. Both reads
        // must give the same kind and the same bytes, so the reader ignores that high bit.
        for (uint8_t kind : {uint8_t(e->EntityID()), uint8_t(e->EntityID() | 0x80)}) {
            std::unique_ptr<TVyEntity> back = ReadBack(kind, first);
            ASSERT_EQ(back->EntityID(), e->EntityID());
            // Comparing as hex makes a mismatch show the differing bytes.
            EXPECT_EQ(Record(*back).toHex(), first.toHex());
            EXPECT_TRUE(back->Extent() == e->Extent());
        }
    }
}

TEST(PointKinds, EveryShortenedRecordRaisesTheReadError)
{
    for (const Sample &s : kSamples) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<TVyEntity> e = s.make();
        const QByteArray full = Record(*e);
        // Every prefix from 0 to one byte short must throw, including cuts inside the nested
        // records of the group.
        for (int cut = 0; cut < full.size(); ++cut) {
            TVyMemoryStream in(full.left(cut));
            EXPECT_THROW(ReadEntityRecord(e->EntityID(), in), EVyStreamError) << "cut " << cut;
        }
    }
}

TEST(PointKinds, FixedRecordSizes)
{
    EXPECT_EQ(Record(*NoneKind()).size(), 4);
    // 24 bytes are the int32 ID 9, two doubles 1.25 and -7, and the int32 colour, read back in
    // that order below.
    EXPECT_EQ(Record(*PointKind()).size(), 24);
    const QByteArray point = Record(*PointKind());
    TVyMemoryStream s(point);
    EXPECT_EQ(s.ReadInt32(), 9);
    EXPECT_EQ(s.ReadDouble(), 1.25);
    EXPECT_EQ(s.ReadDouble(), -7.0);
    EXPECT_EQ(s.ReadInt32(), 0x00FF8040);
}

TEST(PointKinds, PlaceRecordIsTheBaseRecordSymbolAndText)
{
    std::unique_ptr<TVyPlace> p = LabelledPlace();
    const QByteArray r = Record(*p);
    const QByteArray label = QByteArray::fromHex("bcf6c0a7c7a52041");  // CP949 "수위표 A"
    // ID, version, tag, empty text, no parts, 1 point, no nodes, symbol, text.
    EXPECT_EQ(r.size(), 4 + 1 + 4 + 4 + 4 + 4 + 16 + 1 + 14 + 4 + label.size());
    EXPECT_EQ(r.right(label.size()), label);
    TVyMemoryStream s(r);
    // Skips the 38 bytes before the symbol. The symbol is an int16 index, a single Rotangle and a
    // double height, 14 bytes in all.
    s.Seek(4 + 1 + 4 + 4 + 4 + 4 + 16 + 1, soFromBeginning);
    EXPECT_EQ(s.ReadInt16(), 3);
    EXPECT_EQ(s.ReadSingle(), 0.5f);
    EXPECT_EQ(s.ReadDouble(), 12.5);
    // StorageSize counts 16 plus the encoded text, not the full record length.
    EXPECT_EQ(p->StorageSize(), 16 + label.size());
}

TEST(PointKinds, ScriptTexts)
{
    EXPECT_EQ(NoneKind()->AsString(), QStringLiteral("None"));
    std::unique_ptr<TVyEntity> pt = PointKind();
    EXPECT_EQ(pt->AsString(), QStringLiteral("Point ") + pt->Points().AsString());
    // The colour is written in hex with a $ prefix, and the width with two decimals.
    EXPECT_EQ(pt->AttribsAsString(), QStringLiteral("Pen 1,$00FF8040,0.00,False"));
    std::unique_ptr<TVyPlace> p = LabelledPlace();
    p->SetText(QStringLiteral("say \"hi\""));
    // A Rotangle of 0.5 rad is shown in degrees: 0.5 * 180 / pi = 28.6479, which prints as 28.65.
    EXPECT_EQ(p->AttribsAsString(), QStringLiteral("Symbol 3,28.65,12.50"));
    // Quotes inside the text are doubled within the quoted string.
    EXPECT_EQ(p->AsString(), QStringLiteral("Place ") + p->Points().AsString() +
                                 QStringLiteral(",\"say \"\"hi\"\"\""));
    std::unique_ptr<TVyEntity> spline = SplineKind();
    EXPECT_EQ(spline->AsString(), QStringLiteral("Spline ") + spline->Points().AsString());
}

TEST(PointKinds, PlaceExtentHandlesAndPick)
{
    TVyPlace p(TVyPoint{10, 20});
    p.SymbolTool()->Height = 4;
    p.SymbolTool()->Rotangle = 0;
    p.UpdateExtension();
    // Height 4 at (10, 20) spans half a height, 2, each way.
    EXPECT_TRUE(p.Extent() == (TVyRect{8, 18, 12, 22}));
    // A height in points is taken as world units for the extent.
    p.SymbolTool()->Height = -6;
    p.UpdateExtension();
    // Height -6 is used as 6 units, so the extent spans 3 each way.
    EXPECT_TRUE(p.Extent() == (TVyRect{7, 17, 13, 23}));
    // Handle 0 dragged to distance 20: height 20, point at handle 0 + (10, 10).
    p.SymbolTool()->Height = 4;
    std::unique_ptr<TVyVector> h = p.GetControlPoints(nullptr);
    ASSERT_EQ(h->Count(), 4);
    EXPECT_EQ(p.GetControlPointType(2), cptMove);
    EXPECT_EQ(p.GetControlPointType(3), cptRotate);
    const TVyPoint h0 = h->GetPoint(0);
    EXPECT_TRUE(h0 == (TVyPoint{8, 18}));
    // The drag vector (12, 16) has length sqrt(144 + 256) = 20.
    p.UpdateControlPoint(0, {h0.X + 12, h0.Y + 16}, nullptr);
    EXPECT_DOUBLE_EQ(p.SymbolTool()->Height, 20);
    EXPECT_TRUE(p.Points().GetPoint(0) == (TVyPoint{18, 28}));
    double d = 5;
    int picked = 0;
    // Even a point at (1000, 1000), far outside the extent, answers pcInside with distance 0.
    EXPECT_EQ(p.PointCode({1000, 1000}, d, false, false, 1, picked), pcInside);
    EXPECT_EQ(d, 0);
}

TEST(PointKinds, PlaceTransformScalesHeightsInWorldUnitsOnly)
{
    TVyPlace p(TVyPoint{1, 1});
    p.SymbolTool()->Height = 2;
    // Scaling by 3 about the origin moves (1, 1) to (3, 3), and the world-unit height of 2 becomes
    // 6. ApplyTransform then leaves no pending transform.
    p.Scale({0, 0}, 3, 3);
    p.ApplyTransform();
    EXPECT_TRUE(p.Points().GetPoint(0) == (TVyPoint{3, 3}));
    EXPECT_DOUBLE_EQ(p.SymbolTool()->Height, 6);
    EXPECT_FALSE(p.HasTransform());
    TVyPlace q(TVyPoint{1, 1});
    q.SymbolTool()->Height = -2;
    // A height in points (negative) keeps its value under the rotation, and only the angle turns.
    q.Rotate({0, 0}, M_PI / 2);
    q.ApplyTransform();
    EXPECT_DOUBLE_EQ(q.SymbolTool()->Height, -2);
    // The half-height vector of a negative height points backwards.
    EXPECT_NEAR(q.SymbolTool()->Rotangle, -M_PI / 2, 1e-6);
}

TEST(PointKinds, PointMarkerRadiusAt96Dpi)
{
    TVyGrapher g;
    g.ScreenDpiY = 96;
    EXPECT_EQ(TVyPointEntity::MarkerRadius(g), 2);
}

TEST(PointKinds, NodeLinksCountInTheStorageSizeAndReplaceOnRead)
{
    std::unique_ptr<TVyEntity> node = NodeKind();
    TVyPlace plain(TVyPoint{5, 6});
    plain.SymbolTool()->Height = -8;
    // The three links add 12 to StorageSize but 16 to the record, because the record also stores
    // their count.
    EXPECT_EQ(node->StorageSize(), plain.StorageSize() + 12);
    EXPECT_EQ(Record(*node).size(), Record(plain).size() + 16);  // count + 3 links
    TVyNode other(TVyPoint{0, 0});
    for (int r = 0; r < 7; ++r) other.GetLinkList().Add(100 + r);
    TVyMemoryStream s(Record(*node));
    // Loading replaces the seven existing links with the three from the record, instead of
    // appending to them.
    other.LoadFromStream(s);
    ASSERT_EQ(other.GetLinkList().Count(), 3);
    EXPECT_EQ(other.GetLinkList().Items(1), 14);
    EXPECT_EQ(other.StoredSize(), other.StorageSize());
}

TEST(PointKinds, NodeLinkIsThePolylineRecordAndNineBytes)
{
    std::unique_ptr<TVyEntity> link = LinkKind();
    TVyPolyLine line(2, true);
    line.Points().AddPoints(TVyPointArray{{5, 6}, {10, 8}, {20, 8}});
    const QByteArray r = Record(*link);
    EXPECT_EQ(r.size(), Record(line).size() + 9);
    // Little-endian int32 values 3 and 14 for the from and to nodes, then the flag byte 1.
    EXPECT_EQ(r.right(9), QByteArray::fromHex("030000000e00000001"));
    std::unique_ptr<TVyEntity> back = ReadBack(idNodeLink, r);
    auto *l = static_cast<TVyNodeLink *>(back.get());
    EXPECT_EQ(l->FromNode(), 3);
    EXPECT_EQ(l->ToNode(), 14);
}

TEST(PointKinds, SplineSampleCounts)
{
    struct Case {
        int controlPoints, drawn;
    };
    // The expected counts are 101 for 5 and for 3 control points, 1201 for 120, and 2 for 2, all
    // with a sample count of 100. In every case the ends of the drawing match the first and last
    // control point.
    for (const Case c : {Case{5, 101}, Case{120, 1201}, Case{2, 2}, Case{3, 101}}) {
        SCOPED_TRACE(c.controlPoints);
        TVySpline s(c.controlPoints, true);
        s.SetSampleCount(100);
        for (int i = 0; i < c.controlPoints; ++i)
            s.Points().AddPoint({double(i), double((i * 7) % 5)});
        const TVyVector &d = s.DrawPoints();
        ASSERT_EQ(d.Count(), c.drawn);
        EXPECT_TRUE(d.GetPoint(0) == s.Points().GetPoint(0));
        EXPECT_TRUE(d.GetPoint(d.Count() - 1) == s.Points().GetPoint(c.controlPoints - 1));
    }
}

TEST(PointKinds, QuadraticSplineFollowsTheClampedCurve)
{
    // Three control points: one quadratic Bezier piece, C(1/2) = P0/4 + P1/2 + P2/4.
    TVyVector p(3), out(1);
    // The output starts with room for one point and must grow to hold the five samples.
    out.CanGrow = true;
    p.AddPoints(TVyPointArray{{0, 0}, {10, 20}, {20, 0}});
    // Four steps give 5 samples at t = 0, 1/4, 1/2, 3/4 and 1. At t = 1/4 the weights are 9/16,
    // 6/16 and 1/16, so x = 60/16 + 20/16 = 5 and y = 120/16 = 7.5.
    SampleBSpline(3, 4, p, out);
    ASSERT_EQ(out.Count(), 5);
    EXPECT_DOUBLE_EQ(out.GetPoint(2).X, 10);
    EXPECT_DOUBLE_EQ(out.GetPoint(2).Y, 10);
    EXPECT_DOUBLE_EQ(out.GetPoint(1).X, 5);
    EXPECT_DOUBLE_EQ(out.GetPoint(1).Y, 7.5);
    EXPECT_TRUE(out.GetPoint(4) == (TVyPoint{20, 0}));
}

TEST(PointKinds, EmptyGroupAndGroupBox)
{
    TVyGroupEntity g;
    g.UpdateExtension();
    // An empty group gets an inverted box, so the first member's extent replaces it in the union
    // that follows.
    EXPECT_TRUE(g.Points().GetPoint(0) == (TVyPoint{1e100, 1e100}));
    EXPECT_TRUE(g.Points().GetPoint(1) == (TVyPoint{-1e100, -1e100}));
    g.Add(std::make_unique<TVyRectangle>(TVyPoint{0, 0}, TVyPoint{10, 10}));
    g.Add(std::make_unique<TVyPointEntity>(TVyPoint{-5, 20}, 0));
    // The union of the rectangle (0, 0)-(10, 10) and the point (-5, 20).
    EXPECT_TRUE(g.Extent() == (TVyRect{-5, 0, 10, 20}));
}

TEST(PointKinds, GroupCornerHandleScalesMembers)
{
    TVyGroupEntity g;
    g.Add(std::make_unique<TVyRectangle>(TVyPoint{0, 0}, TVyPoint{10, 10}));
    // Corner handle 1 moved from (10, 10) to (20, 10) stretches the rectangle to twice its width.
    g.UpdateControlPoint(1, {20, 10}, nullptr);
    const TVyVector &r = g.Items(0)->Points();
    EXPECT_TRUE(r.GetPoint(0) == (TVyPoint{0, 0}));
    EXPECT_TRUE(r.GetPoint(1) == (TVyPoint{20, 10}));
    // Group type 2 offers no handles, and the handle update below leaves the member unchanged.
    g.SetGroupType(2);
    EXPECT_EQ(g.GetControlPoints(nullptr), nullptr);
    g.UpdateControlPoint(1, {50, 50}, nullptr);
    EXPECT_TRUE(g.Items(0)->Points().GetPoint(1) == (TVyPoint{20, 10}));
}

TEST(PointKinds, PickingAMemberVertexAnswersOnSegment)
{
    TVyGroupEntity g;
    auto line = std::make_unique<TVyPolyLine>(2, true);
    line->Points().AddPoints(TVyPointArray{{0, 0}, {10, 0}});
    g.Add(std::move(line));
    double d = 0;
    int picked = 0;
    // Hitting a member's vertex answers pcOnSegment for the group, while picked stays pcNothing.
    EXPECT_EQ(g.PointCode({10, 0}, d, false, false, 0.5, picked), pcOnSegment);
    EXPECT_EQ(picked, pcNothing);
    EXPECT_EQ(g.PointCode({50, 50}, d, false, false, 0.5, picked), pcNothing);
}

TEST(PointKinds, DeeplyNestedGroupsRaiseTheReadError)
{
    auto make = [](int depth) {
        std::unique_ptr<TVyGroupEntity> g = std::make_unique<TVyGroupEntity>();
        g->Add(std::make_unique<TVyNone>());
        for (int i = 1; i < depth; ++i) {
            auto outer = std::make_unique<TVyGroupEntity>();
            outer->Add(std::move(g));
            g = std::move(outer);
        }
        return g;
    };
    // Exactly MaxNestingDepth levels still read. One level more must throw instead of recursing
    // further.
    const QByteArray ok = Record(*make(TVyGroupEntity::MaxNestingDepth));
    EXPECT_NO_THROW(ReadBack(idGroup, ok));
    TVyMemoryStream deep(Record(*make(TVyGroupEntity::MaxNestingDepth + 1)));
    EXPECT_THROW(ReadEntityRecord(idGroup, deep), EVyStreamError);
}

TEST(PointKinds, HugeMemberCountRaisesBeforeAllocating)
{
    TVyGroupEntity g;
    QByteArray r = Record(g);
    // The member count closes the record of an empty group.
    r.replace(r.size() - 4, 4, QByteArray::fromHex("ffffff7f"));
    TVyMemoryStream s(r);
    EXPECT_THROW(ReadEntityRecord(idGroup, s), EVyStreamError);
}
