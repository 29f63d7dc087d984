/*
 * Checks how angle texts become radians, how projection parameters are read by type, how a
 * projector checks and orders its parameters, that the projection and ellipsoid lists match what
 * the PROJ library knows, and that a transform from EPSG:5186 to EPSG:4326 and back returns its
 * points. Each test builds its own objects, so they share no state and need no order.
 */
#include "framework/model/core/VyErrors.h"
#include "framework/storage/projection/VyCoordTransform.h"
#include "framework/storage/projection/VyProjectionLists.h"
#include "framework/storage/projection/VyProjector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Multiplying degrees by this gives radians, e.g. 45 * Deg is pi/4.
constexpr double Deg = std::numbers::pi / 180.0;

struct TAngleCase {
    const char *Text;
    double Radians;
};

TEST(Projection, AngleTexts)
{
    // An empty text gives 0. An r or R suffix means radians, W and S make the angle negative, d or
    // D ends the degrees, ' ends the minutes and " ends the seconds. For example "10d30'36" is 10
    // + 30/60 + 36/3600 = 10.51 degrees.
    const TAngleCase cases[] = {
        {"", 0},
        {"45", 45 * Deg},  // a bare number is degrees, not radians
        {" -12.5 ", -12.5 * Deg},
        {"0.5r", 0.5},
        {"1.25R", 1.25},
        {"10d30'W", -10.5 * Deg},
        {"10D30", 10.5 * Deg},
        {"-10D30'", -10.5 * Deg},
        {"+10d30'36\"", (10 + 30.0 / 60 + 36.0 / 3600) * Deg},
        {"37d30'S", -37.5 * Deg},
        {"127E", 127 * Deg},
        {"10d30'36", (10 + 30.0 / 60 + 36.0 / 3600) * Deg},
    };
    for (const TAngleCase &c : cases)
        EXPECT_NEAR(DMSToRadians(QString::fromLatin1(c.Text)), c.Radians, 1e-12) << c.Text;
}

TEST(Projection, ParameterReading)
{
    TVyGeoConvert convert;
    // A new converter starts with these four entries in this order.
    EXPECT_EQ(convert.Params(), QStringList({"units=m", "ellps=WGS84", "proj=utm", "zone=12"}));
    // The added entries cover a boolean, an angle in text form, and values that are not numbers.
    convert.Params() << "south=T"
                     << "over=true"
                     << "lat_0=38"
                     << "k=0.9996"
                     << "x_0=abc"
                     << "lon_0=127d30'E"
                     << "bad=12x";
    const TVyProjectParam &p = convert.Param();
    EXPECT_TRUE(p.IsDefined("zone"));
    EXPECT_FALSE(p.IsDefined("lat_1"));
    EXPECT_EQ(p.AsInteger("zone"), 12);
    EXPECT_EQ(p.AsInteger("missing"), 0);
    // The two malformed numbers are read differently: AsInteger throws on "12x", while AsFloat
    // gives 0 for "abc".
    EXPECT_THROW(p.AsInteger("bad"), EVyError);
    EXPECT_DOUBLE_EQ(p.AsFloat("k"), 0.9996);
    EXPECT_EQ(p.AsFloat("x_0"), 0);
    // "T" reads as true, but "true" reads as false.
    EXPECT_TRUE(p.AsBoolean("south"));
    EXPECT_FALSE(p.AsBoolean("over"));
    EXPECT_NEAR(p.AsAngle("lat_0"), 38 * Deg, 1e-12);
    EXPECT_NEAR(p.AsAngle("lon_0"), 127.5 * Deg, 1e-12);
    EXPECT_EQ(p.AsAngle("missing"), 0);
}

TEST(Projection, ProjectorChecksItsParameters)
{
    TVyProjector projector;
    // The projector's defaults hold the same four entries as the converter's, but in another
    // order.
    EXPECT_EQ(projector.Params(), QStringList({"proj=utm", "ellps=WGS84", "units=m", "zone=12"}));
    EXPECT_TRUE(projector.CheckParams());

    projector.SetParams({"proj=lcc", "lat_1=30", "lat_2=60"});
    // SetParams keeps the ellps and units defaults in front of the given entries and drops
    // proj=utm and zone.
    EXPECT_FALSE(projector.CheckParams());
    EXPECT_EQ(projector.Params(),
              QStringList({"ellps=WGS84", "units=m", "proj=lcc", "lat_1=30", "lat_2=60"}));

    projector.SetAbout("changed");
    // SetAbout does not store the text it is given.
    EXPECT_NE(projector.About(), QString("changed"));
    // The converter keeps its own defaults whatever Params hold.
    EXPECT_EQ(projector.GeoConvert().Params().size(), 4);
}

TEST(Projection, Lists)
{
    const auto &projections = ProjectionList();
    ASSERT_EQ(projections.size(), 32u);
    EXPECT_EQ(projections.front().Description, QString("Albers Equal Area"));
    EXPECT_EQ(projections.back().Description, QString("Wagner VII"));
    // Every listed projection is one the PROJ library knows.
    for (const TVyProjectionEntry &p : projections) {
        // Extra parameters are supplied so that a projection needing any of them can still be set
        // up from this definition.
        const QString def =
            "+proj=" + p.Operation +
            " +ellps=WGS84 +lat_1=30 +lat_2=60 +lon_1=0 +lon_2=60 +zone=52 +n=0.5 +m=1";
        TVyCoordTransform *made = nullptr;
        EXPECT_NO_THROW(made = new TVyCoordTransform("EPSG:4326", def))
            << p.Operation.toStdString();
        // If the constructor threw, made is still null, and deleting null does nothing.
        delete made;
    }
    const auto &ellipsoids = EllipsoidList();
    ASSERT_GE(ellipsoids.size(), 40u);
    bool wgs84 = false;
    for (const TVyEllipsoidEntry &e : ellipsoids) {
        // Each ellipsoid gives its major axis as a=, and its second value as either rf= or b=.
        EXPECT_TRUE(e.Major.startsWith("a=")) << e.Id.toStdString();
        EXPECT_TRUE(e.Second.startsWith("rf=") || e.Second.startsWith("b="));
        if (e.Name == "WGS 84") {
            wgs84 = true;
            EXPECT_EQ(e.Major, QString("a=6378137.0"));
            EXPECT_EQ(e.Second, QString("rf=298.257223563"));
        }
    }
    EXPECT_TRUE(wgs84);
}

TEST(Projection, KoreanCentralBeltToWgs84AndBack)
{
    TVyCoordTransform transform("EPSG:5186", "EPSG:4326");
    // The belt's origin: 127E 38N at false easting 200000, northing 600000.
    std::vector<double> x{200000.0, 210000.0, 150000.0};
    std::vector<double> y{600000.0, 550000.0, 480000.0};
    const std::vector<double> x0 = x, y0 = y;
    ASSERT_EQ(transform.Forward(x.data(), y.data(), x.size()), 3u);
    EXPECT_NEAR(x[0], 127.0, 1e-9);
    EXPECT_NEAR(y[0], 38.0, 1e-9);
    // The second point lies 10000 east and 50000 north of the origin in belt units, so its
    // longitude is above 127 and its latitude below 38.
    EXPECT_GT(x[1], 127.0);
    EXPECT_LT(y[1], 38.0);
    // Both calls return the number of points transformed, and the round trip must land within 1e-6
    // of the start.
    ASSERT_EQ(transform.Inverse(x.data(), y.data(), x.size()), 3u);
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(x[i], x0[i], 1e-6);
        EXPECT_NEAR(y[i], y0[i], 1e-6);
    }
}

TEST(Projection, UnknownSystemIsRefused)
{
    // An unknown EPSG code and an unknown proj name are both refused with EVyError.
    EXPECT_THROW(TVyCoordTransform("EPSG:999999", "EPSG:4326"), EVyError);
    EXPECT_THROW(TVyCoordTransform("+proj=nonsense", "EPSG:4326"), EVyError);
}

}  // namespace
