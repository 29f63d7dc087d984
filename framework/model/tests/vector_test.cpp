/*
 * Tests TVyVector itself, mostly on vectors refilled through Fill. Covered are point storage with
 * its growth rule and OnChange, the part starts kept in step by Delete, Insert and Reverse, and
 * equality, extent and orientation. Also covered are the binary stream form and its refusal of
 * corrupt input, the text form with its pluggable parser, and picking, dividing and measuring
 * along a line. A vector with a single part stores no starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <locale>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"

namespace {

void Fill(TVyVector &v, std::initializer_list<TVyPoint> pts,
          std::initializer_list<int32_t> parts = {})
{
    v.Clear();
    for (const TVyPoint &p : pts) v.AddPoint(p);
    for (int32_t s : parts) v.Parts().Add(s);
}

// Returns the part starts by value, which is empty when no start list is held.
std::vector<int32_t> Starts(const TVyVector &v)
{
    return v.Parts().Values();
}

}  // namespace

TEST(Vector, PutPointGrowsToExactlyTheIndex)
{
    TVyVector v(3);
    int changes = 0;
    v.OnChange = [&] { ++changes; };
    // Writing index 9 into a capacity-3 vector grows it to exactly 10, fills the gap with zero
    // points and fires OnChange once.
    v.PutPoint(9, {1, 2});
    EXPECT_EQ(v.Capacity(), 10);
    EXPECT_EQ(v.Count(), 10);
    for (int i = 3; i < 9; ++i) EXPECT_EQ(v[i], (TVyPoint{0, 0}));
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(v.GetPoint(10), EVyVectorError);
    EXPECT_THROW(v.PutPoint(-1, {0, 0}), EVyVectorError);
}

TEST(Vector, GrowthBanRaisesAndLeavesTheVector)
{
    TVyVector v(2);
    v.CanGrow = false;
    v.AddPoint({1, 1});
    v.AddPoint({2, 2});
    try {
        v.AddPoint({3, 3});
        FAIL();
    } catch (const EVyError &e) {
        EXPECT_STREQ(e.what(), "Vector out of bound");
    }
    const TVyPoint more[2] = {{4, 4}, {5, 5}};
    EXPECT_THROW(v.AddPoints(more, 2), EVyVectorError);
    // A failed batch must not leave change events switched off, and none of its points are kept.
    EXPECT_FALSE(v.DisableEvents);
    EXPECT_EQ(v.Count(), 2);
    EXPECT_THROW(v.SetCount(3), EVyVectorError);
    TVyVector big;
    Fill(big, {{0, 0}, {1, 1}, {2, 2}});
    EXPECT_THROW(v.Assign(big), EVyVectorError);
    EXPECT_EQ(v.Count(), 2);
}

TEST(Vector, DeleteOnlyPointOfMiddlePartRemovesThePart)
{
    TVyVector v;
    Fill(v, {{0, 0}, {1, 0}, {5, 5}, {8, 8}, {9, 8}}, {0, 2, 3});
    // Parts {0, 2, 3}: (5, 5) alone is part 1, so deleting it drops that start and shifts start 3
    // down to 2.
    v.Delete(2);
    EXPECT_EQ(v.Count(), 4);
    EXPECT_EQ(Starts(v), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(v[2], (TVyPoint{8, 8}));
    // Deleting the only point of the last of two parts leaves one part.
    Fill(v, {{0, 0}, {1, 0}, {5, 5}}, {0, 2});
    v.Delete(2);
    EXPECT_TRUE(Starts(v).empty());
}

TEST(Vector, InsertJoinsThePartOfThePointBefore)
{
    TVyVector v;
    Fill(v, {{0, 0}, {1, 0}, {5, 5}, {6, 5}}, {0, 2});
    v.Insert(2, {2, 0});  // at the start of part 1: joins part 0
    EXPECT_EQ(Starts(v), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(v[2], (TVyPoint{2, 0}));
    v.Insert(0, {-1, 0});  // joins part 0
    EXPECT_EQ(Starts(v), (std::vector<int32_t>{0, 4}));
    // Index 5 lies inside part 1, which starts at 4, so the starts stay {0, 4}.
    v.Insert(5, {5.5, 5});
    EXPECT_EQ(Starts(v), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(v.Count(), 7);
    // 7 equals the count, and Insert throws there instead of appending.
    EXPECT_THROW(v.Insert(7, {0, 0}), EVyVectorError);
}

TEST(Vector, ReverseKeepsEveryPartsPoints)
{
    TVyVector v;
    Fill(v, {{0, 0}, {1, 0}, {2, 0}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 7}, {8, 7}, {9, 7}},
         {0, 3, 7});
    // All points flip, and the starts are rebuilt from the part lengths in reverse order. Lengths
    // 3, 4, 3 keep {0, 3, 7}; below, lengths 1, 4 become 4, 1, giving {0, 4}.
    v.Reverse();
    EXPECT_EQ(Starts(v), (std::vector<int32_t>{0, 3, 7}));
    EXPECT_EQ(v[0], (TVyPoint{9, 7}));
    EXPECT_EQ(v[3], (TVyPoint{6, 3}));
    EXPECT_EQ(v[7], (TVyPoint{2, 0}));
    Fill(v, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, {0, 1});
    v.Reverse();
    EXPECT_EQ(Starts(v), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(v[4], (TVyPoint{0, 0}));
}

TEST(Vector, RemoveDuplicatesAndEquality)
{
    TVyVector v, w;
    Fill(v, {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 0}});
    // Only adjacent repeats are removed: the final (0, 0) stays because it follows (1, 1).
    v.RemoveDuplicates();
    EXPECT_EQ(v.Count(), 3);
    Fill(w, {{0, 0}, {1, 1}, {0, 0}});
    EXPECT_TRUE(v.IsEqual(w));
    w.Parts().Add(0);
    w.Parts().Add(1);
    EXPECT_FALSE(v.IsEqual(w));
    Fill(w, {{0, 0}, {1, 1}, {-0.0, 0}});
    // Here the only difference is -0.0 against 0, and it still counts.
    EXPECT_FALSE(v.IsEqual(w));
}

TEST(Vector, ExtensionAndOrientation)
{
    TVyVector v;
    EXPECT_EQ(v.Extension(), EmptyRect);
    EXPECT_FALSE(v.IsClockwise());
    Fill(v, {{0, 0}, {1, 1}, {2, 2}});
    EXPECT_TRUE(v.IsClockwise());  // collinear counts as clockwise
    Fill(v, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    EXPECT_FALSE(v.IsClockwise());
    v.Reverse();
    EXPECT_TRUE(v.IsClockwise());
    EXPECT_EQ(v.Extension(), (TVyRect{0, 0, 4, 4}));
}

TEST(Vector, StreamFormRoundTrip)
{
    TVyVector v;
    Fill(v, {{1.5, -2}, {3, 4}, {-0.0, 1e300}}, {0, 2});
    TVyMemoryStream s;
    v.SaveToStream(s);
    EXPECT_EQ(s.Size(), v.StreamSize());
    // Part count 4 + two starts 8 + point count 4 + three 16-byte points = 64 bytes.
    EXPECT_EQ(s.Size(), 4 + 8 + 4 + 48);
    s.SetPosition(0);
    TVyVector back;
    int changes = 0;
    back.OnChange = [&] { ++changes; };
    back.LoadFromStream(s);
    EXPECT_TRUE(back.IsEqual(v));
    EXPECT_EQ(changes, 0);  // reading does not notify
    TVyMemoryStream again;
    back.SaveToStream(again);
    EXPECT_EQ(again.ToByteArray(), s.ToByteArray());

    // One part writes part count 0 and no starts.
    TVyVector one;
    Fill(one, {{1, 1}}, {0});
    TVyMemoryStream o;
    one.SaveToStream(o);
    EXPECT_EQ(o.ToByteArray().left(4), QByteArray(4, '\0'));
    // A single part writes no starts: point count 4 plus one 16-byte point.
    EXPECT_EQ(o.Size(), 4 + 4 + 16);
}

TEST(Vector, StreamPartCountOneIsOnePart)
{
    TVyMemoryStream s;
    // A part count of 1 is followed directly by the point count, so the 2 is read as two points.
    s.WriteInt32(1);
    s.WriteInt32(2);
    for (double d : {1.0, 2.0, 3.0, 4.0}) s.WriteDouble(d);
    s.SetPosition(0);
    TVyVector v;
    v.LoadFromStream(s);
    EXPECT_EQ(v.Count(), 2);
    EXPECT_EQ(v.PartCount(), 1);
}

// The ints are written as int32 in order, then points × 2 doubles follow.
struct CorruptCase {
    const char *name;
    std::vector<int32_t> ints;  // part count, starts..., point count
    int points;                 // points actually present
};

TEST(Vector, CorruptStreamsRaiseWithoutChangingTheVector)
{
    // In {2, 0, 5, 3}, the part count is 2, the starts are 0 and 5, and the point count is 3, so
    // start 5 lies past the points.
    const CorruptCase cases[] = {
        {"point count beyond the data", {0, 1000000}, 2},
        {"negative point count", {0, -1}, 0},
        {"huge part count", {0x7FFFFFFF}, 0},
        {"starts not ascending", {3, 0, 2, 1, 3}, 3},
        {"start beyond the points", {2, 0, 5, 3}, 3},
        {"negative start", {2, -1, 1, 3}, 3},
        {"truncated point", {0, 2}, 1},
    };
    for (const CorruptCase &c : cases) {
        TVyMemoryStream s;
        for (int32_t i : c.ints) s.WriteInt32(i);
        for (int i = 0; i < c.points * 2; ++i) s.WriteDouble(i);
        s.SetPosition(0);
        TVyVector v;
        Fill(v, {{7, 7}});
        // Each case throws and the vector keeps its one point (7, 7).
        EXPECT_THROW(v.LoadFromStream(s), EVyStreamError) << c.name;
        EXPECT_EQ(v.Count(), 1) << c.name;
        EXPECT_EQ(v[0], (TVyPoint{7, 7})) << c.name;
    }
}

TEST(Vector, TextForm)
{
    TVyVector v;
    Fill(v, {{1.5, 2}});
    // Each point ends with CR LF, points within a part are joined by a comma, and parts are
    // separated by a ";" line and a blank line.
    EXPECT_EQ(v.AsString(), QStringLiteral("(1.5, 2)\r\n"));
    Fill(v, {{0, 0}, {1, -1}, {0.1, 1e-7}}, {0, 2});
    EXPECT_EQ(v.AsString(), QStringLiteral("(0, 0),\r\n(1, -1)\r\n;\r\n\r\n(0.1, 0.0000001)\r\n"));
    // FormatFloat15 keeps 15 significant digits and uses no exponent, so 1e20 is written out with
    // all its zeros.
    EXPECT_EQ(FormatFloat15(1.0 / 3.0), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(FormatFloat15(123456789012.5), QStringLiteral("123456789012.5"));
    EXPECT_EQ(FormatFloat15(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(FormatFloat15(-1.5e-7), QStringLiteral("-0.00000015"));
    EXPECT_EQ(FormatFloat15(1.25e16), QStringLiteral("12500000000000000"));

    // A global locale with a decimal comma changes nothing.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The global locale is shared by later tests, so it is restored below.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new Comma));
    EXPECT_EQ(v.AsString(), QStringLiteral("(0, 0),\r\n(1, -1)\r\n;\r\n\r\n(0.1, 0.0000001)\r\n"));
    std::locale::global(saved);
}

TEST(Vector, SetAsStringUsesTheRegisteredParser)
{
    QString seen;
    // The parser receives text wrapped as "VECTOR ([ ... ])"; text that already carries the
    // wrapper, even in lowercase, is passed unchanged.
    TVyVector::SetTextParser([&](const QString &text, TVyVector &out) {
        seen = text;
        if (text.contains(QStringLiteral("bad"))) throw EVyError("syntax error");
        out.AddPoint({0, 0});
        out.AddPoint({1, 1});
        return true;
    });
    TVyVector v;
    Fill(v, {{5, 5}});
    v.SetAsString(QStringLiteral("(0, 0), (1, 1)"));
    EXPECT_EQ(seen, QStringLiteral("VECTOR ([ (0, 0), (1, 1) ])"));
    EXPECT_EQ(v.Count(), 2);
    Fill(v, {{5, 5}});
    EXPECT_THROW(v.SetAsString(QStringLiteral("bad")), EVyError);
    // The parser threw, so the old point (5, 5) remains.
    EXPECT_EQ(v.Count(), 1);
    v.SetAsString(QStringLiteral("vector ([ (0,0), (1,1) ])"));
    EXPECT_EQ(seen, QStringLiteral("vector ([ (0,0), (1,1) ])"));
    // The lambda holds a reference to seen, so it is unregistered before seen goes out of scope.
    TVyVector::SetTextParser(nullptr);
}

TEST(Vector, PickAndPointInPolygon)
{
    TVyVector v;
    Fill(v, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {6, 3}, {6, 6}, {3, 6}}, {0, 4});
    double d;
    // (4, 4) lies in the hole from 3 to 6 and gives -2; a point outside both rings gives -3.
    EXPECT_EQ(v.PointInPolygon({4, 4}, d, IdentityMatrix, 0.5), -2);  // inside the hole
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(v.PointInPolygon({20, 4}, d, IdentityMatrix, 0.5), -3);
    EXPECT_EQ(d, 1.0);
    int picked = 0;
    TVyVector line;
    Fill(line, {{0, 0}, {10, 0}, {10, 10}});
    // Segment 0 is picked at distance 0.2, and picked comes back as the first argument 100 plus
    // segment index 0.
    EXPECT_EQ(line.PickSegment(100, {5, 0.2}, false, IdentityMatrix, 0.5, d, picked), -1);
    EXPECT_EQ(picked, 100);
    EXPECT_DOUBLE_EQ(d, 0.2);
    EXPECT_EQ(line.PickSegment(0, {5, 5}, false, IdentityMatrix, 0.5, d, picked), -3);
    EXPECT_EQ(picked, -3);
    // With the line closed, (5, 5.2) lies about 0.14 from the closing segment (10,10)-(0,0), which
    // is inside the 0.5 tolerance.
    EXPECT_EQ(line.PickSegment(0, {5, 5.2}, true, IdentityMatrix, 0.5, d, picked), -1);
    EXPECT_EQ(picked, 2);  // the closing segment
    EXPECT_TRUE(line.CrossesRect({4, -1, 6, 1}, IdentityMatrix));
    // This box sits in the bend of the line and touches no segment, while the box on the next line
    // contains the whole line and still counts.
    EXPECT_FALSE(line.CrossesRect({1, 1, 2, 2}, IdentityMatrix));
    EXPECT_TRUE(line.CrossesRect({-1, -1, 20, 20}, IdentityMatrix));
}

TEST(Vector, DivideAndPointAtDistance)
{
    TVyVector src;
    Fill(src, {{0, 0}, {10, 0}, {10, 5}});
    TVyVector out;
    TVyIntegerList idx;
    // The length of 15 in 3 pieces gives steps of 5, landing at (5, 0) and on the corner (10, 0),
    // followed by the end point.
    out.Divide(src, 3, nullptr, &idx);
    // Step 5: points at 5 and 10 (the corner) and the end.
    ASSERT_EQ(out.Count(), 4);
    EXPECT_EQ(out[1], (TVyPoint{5, 0}));
    EXPECT_EQ(out[2], (TVyPoint{10, 0}));
    EXPECT_EQ(out[3], (TVyPoint{10, 5}));
    EXPECT_EQ(idx.Values(), (std::vector<int32_t>{0, 1, 2}));
    TDoubleArray dist{2, 10};
    // The listed steps are 2 and then 10 more, and 12 is 2 up the second leg, giving (10, 2).
    out.Divide(src, 0, &dist, &idx);
    ASSERT_EQ(out.Count(), 5);
    EXPECT_EQ(out[1], (TVyPoint{2, 0}));
    EXPECT_EQ(out[2], (TVyPoint{10, 0}));
    EXPECT_EQ(out[3], (TVyPoint{10, 2}));
    EXPECT_EQ(out[4], (TVyPoint{10, 5}));
    EXPECT_EQ(idx.Values(), (std::vector<int32_t>{0, 1, 3}));
    TDoubleArray negative{-1};
    out.Divide(src, 0, &negative);  // never advances: nothing happens
    // The earlier five points remain, so out is not cleared when nothing is added.
    EXPECT_EQ(out.Count(), 5);

    TVyPoint p;
    int32_t i1, i2;
    // 12 = 10 along the first leg + 2 up the second, giving (10, 2) with i1 = 1.
    EXPECT_TRUE(VectorPointAtDistance(src, 12, p, i1, i2));
    EXPECT_EQ(p, (TVyPoint{10, 2}));
    EXPECT_EQ(i1, 1);
    EXPECT_TRUE(VectorPointAtDistance(src, 0, p, i1, i2));
    EXPECT_EQ(i2, 1);
    // 20 is past the length of 15, yet the call succeeds by running on along the last segment to
    // (10, 10).
    EXPECT_TRUE(VectorPointAtDistance(src, 20, p, i1, i2));
    EXPECT_EQ(p, (TVyPoint{10, 10}));
}
