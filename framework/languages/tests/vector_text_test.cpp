// The point vector's text form read back through the expression parser,
// and the shape literals that carry it.
#include "framework/languages/expr/ExprCompile.h"
#include "framework/languages/expr/VectorExpr.h"
#include "framework/languages/expr/VectorText.h"
#include "framework/model/core/VyVector.h"

#include <gtest/gtest.h>

namespace {

// SetAsString reads its text through the expression parser, so each test installs the vector text
// parser before it runs.
class VectorText : public ::testing::Test {
protected:
    void SetUp() override { InstallVectorTextParser(); }
};

TEST_F(VectorText, SinglePointTextForm)
{
    TVyVector v;
    v.AddPoint2D(1.5, 2);
    // One point is written as "(x, y)" followed by a CR LF pair, with integral values written
    // without a decimal part.
    EXPECT_EQ(v.AsString().toStdString(), "(1.5, 2)\r\n");
}

TEST_F(VectorText, RoundTripsPointsAndParts)
{
    TVyVector v;
    // The coordinates mix fractions, negatives and 1e14 to check that the text keeps full
    // precision. Part starts 0, 2 and 5 split the six points into three parts.
    const TVyPoint pts[] = {{1.5, 2}, {-3, 0.25}, {123456.789, -0.001}, {0, 0}, {5, 5}, {1e14, -7}};
    v.AddPoints(pts, 6);
    v.Parts().Add(0);
    v.Parts().Add(2);
    v.Parts().Add(5);
    TVyVector back;
    back.SetAsString(v.AsString());
    EXPECT_TRUE(back.IsEqual(v)) << back.AsString().toStdString();
    EXPECT_EQ(back.PartCount(), 3);

    // A vector with no part entries reads back with Parts still empty, rather than gaining a
    // single part at 0.
    TVyVector single;
    single.AddPoints(pts, 3);
    TVyVector singleBack;
    singleBack.SetAsString(single.AsString());
    EXPECT_TRUE(singleBack.IsEqual(single));
    EXPECT_EQ(singleBack.Parts().Count(), 0);
}

TEST_F(VectorText, RoundTripsVeryLargeAndSmallCoordinates)
{
    TVyVector v;
    const TVyPoint pts[] = {{1e20, -1.5e-7}, {2.5e-12, 1.25e16}};
    v.AddPoints(pts, 2);
    TVyVector back;
    back.SetAsString(v.AsString());
    EXPECT_TRUE(back.IsEqual(v)) << v.AsString().toStdString();
}

TEST_F(VectorText, ReadsBareAndWrappedTexts)
{
    TVyVector v;
    // Both a bare point list and one wrapped as vector([...]) are accepted.
    v.SetAsString("(0, 0), (1, 1)");
    ASSERT_EQ(v.Count(), 2);
    EXPECT_EQ(v[1].X, 1);
    v.SetAsString("vector ([(2, 3)])");
    ASSERT_EQ(v.Count(), 1);
    EXPECT_EQ(v[0].Y, 3);
}

TEST_F(VectorText, SyntaxErrorLeavesThePointsUnchanged)
{
    TVyVector v;
    v.AddPoint2D(7, 8);
    try {
        // An unterminated point list throws EExpression with the syntax error prefix, and the
        // catch then checks that the old point survives.
        v.SetAsString("(0, 0), (1");
        FAIL() << "no error";
    } catch (const EExpression &e) {
        EXPECT_EQ(std::string(e.what()).rfind(" syntax error at line : 1, Column: ", 0), 0u)
            << e.what();
    }
    ASSERT_EQ(v.Count(), 1);
    EXPECT_EQ(v[0].X, 7);
    // Another kind of expression leaves the points as they are, too.
    v.SetAsString("VECTOR([(1, 2)]) AND TRUE");
    ASSERT_EQ(v.Count(), 1);
    EXPECT_EQ(v[0].X, 7);
}

TEST(ShapeLiteral, KindWidthAndParts)
{
    // The semicolon starts a second part, so three points give part starts 0 and 2. WIDTH sets the
    // buffer width, and a buffer reports kind 3.
    TExprPtr e = CompileExpression("BUFFER ([(0,0),(10,0);(5,5)]) WIDTH 2.5");
    const auto *shape = dynamic_cast<const TVyVectorExpr *>(e.get());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Kind(), 3);
    EXPECT_EQ(shape->Width(), 2.5);
    EXPECT_EQ(shape->Vector().Count(), 3);
    EXPECT_EQ(shape->Vector().Parts().Values(), (std::vector<int32_t>{0, 2}));
    // A shape literal is typed as a boolean and evaluates to true.
    EXPECT_TRUE(shape->AsBoolean());
    EXPECT_EQ(shape->ExprType(), ttBoolean);

    TExprPtr p = CompileExpression("POLYGON([(0,0),(1,0),(1,1)])");
    const auto *poly = dynamic_cast<const TVyVectorExpr *>(p.get());
    ASSERT_TRUE(poly);
    // A polygon is kind 2 with width 0, and a polyline is kind 1.
    EXPECT_EQ(poly->Kind(), 2);
    EXPECT_EQ(poly->Width(), 0);
    EXPECT_EQ(
        dynamic_cast<const TVyVectorExpr *>(CompileExpression("POLYLINE([(1,1)])").get())->Kind(),
        1);
}

}  // namespace
