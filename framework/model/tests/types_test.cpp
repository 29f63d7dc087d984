/*
 * Checks the core value types. Point, rect and matrix equality compare the raw bytes, so 0.0 and
 * -0.0 count as different. EmptyRect, NullRect and InvalidPoint are fixed marker values. Entity-ID
 * sets keep one bit per kind. The coordinate-units table has a known size, a bounds check, names
 * and factors.
 */
#include <gtest/gtest.h>

#include "framework/model/core/VyTypes.h"

TEST(Types, EqualityIsByteForByte)
{
    EXPECT_TRUE((TVyPoint{1.5, 2.0} == TVyPoint{1.5, 2.0}));
    // 0.0 == -0.0 holds for doubles, so this passes only if equality compares bit patterns.
    EXPECT_FALSE((TVyPoint{0.0, 1.0} == TVyPoint{-0.0, 1.0}));
    EXPECT_FALSE((TVyRect{0.0, 0.0, 1.0, 1.0} == TVyRect{0.0, -0.0, 1.0, 1.0}));
    EXPECT_TRUE(NullRect == (TVyRect{0, 0, 0, 0}));
    TVyMatrix m = IdentityMatrix;
    EXPECT_TRUE(m == IdentityMatrix);
    m.m12 = -0.0;
    EXPECT_FALSE(m == IdentityMatrix);
}

TEST(Types, DistinguishedValues)
{
    EXPECT_FALSE(EmptyRect == NullRect);
    EXPECT_EQ(EmptyRect.X1, 1e100);
    EXPECT_EQ(EmptyRect.X2, -1e100);
    EXPECT_EQ(InvalidPoint.X, -1e100);
    // 72 bytes is exactly nine 8-byte doubles.
    EXPECT_EQ(sizeof(TVyMatrix), 72u);
}

TEST(Types, EntityKindsAndSets)
{
    EXPECT_EQ(int(idPreview), 28);
    EXPECT_EQ(int(idNodeLink), 27);
    EXPECT_EQ(EntityIDCount, 29);
    TVyEntityIDs s{idPoint, idPreview};
    EXPECT_TRUE(s.Contains(idPreview));
    EXPECT_FALSE(s.Contains(idPolygon));
    // Kind k sits at bit k: idPoint (1) gives 1 << 1 and idPreview (28) gives 1 << 28, so all 29
    // kinds fit in 32 bits.
    EXPECT_EQ(s.Bits(), (1u << 1) | (1u << 28));
    s.Exclude(idPoint);
    EXPECT_EQ(s.Bits(), 1u << 28);
}

TEST(Types, UnitsTable)
{
    EXPECT_EQ(CoordsUnitsCount, 22);
    EXPECT_TRUE(IsValidCoordsUnits(21));
    EXPECT_FALSE(IsValidCoordsUnits(22));
    EXPECT_STREQ(CoordsUnitsTable[cudeg].ShortName, "deg");
    EXPECT_EQ(CoordsUnitsTable[cudeg].Factor, 1.0);
    EXPECT_EQ(CoordsUnitsTable[cudeg].Factor, CoordsUnitsTable[cum].Factor);
    EXPECT_EQ(CoordsUnitsTable[cuus_mi].Factor, 1609.347218694437);
    EXPECT_STREQ(CoordsUnitsTable[cuus_ft].LongName, "U.S. Surveyor's Foot");
    EXPECT_STREQ(BooleanNames[true], "True");
}
