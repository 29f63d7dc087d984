// Identifiers that the application offers to a layer's queries through the
// map's external populate events, used by a query over a map's layer: the
// events come in order, the offered name is solved per record and the query
// finds its records.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/languages/expr/Expression.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayers.h"

namespace {

struct Scene {
    Scene()
    {
        gis.CreateNew(dir.filePath("m.VM2"));
        layer = gis.MapLayers()->CreateMemoryLayer(dir.filePath("Plots"));
        for (int i = 0; i < 5; ++i) {
            TVyRectangle box(TVyPoint{10.0 * i, 0}, TVyPoint{10.0 * i + 5, 5});
            layer->AddEntity(&box);
        }
        gis.OnStartExternalPopulate = [this](void *sender, const QString &name, bool &accept) {
            EXPECT_EQ(sender, &gis);
            log << "start " + name;
            accept = acceptLayer == name;
        };
        gis.OnExternalPopulate = [this](void *, const QString &name, QString &identifier) {
            log << "populate " + name;
            if (offered < offers.size()) identifier = offers[offered++];
        };
        gis.OnEndExternalPopulate = [this](void *, const QString &name) { log << "end " + name; };
        gis.OnUDFSolve = [](void *, const QString &identifier, const TVyUDFParams *,
                            TVyBaseLayer *solved, int32_t recno, QString &value) {
            if (identifier.compare("PARITY", Qt::CaseInsensitive) == 0)
                value = recno % 2 ? "odd" : "even";
            if (identifier.compare("OWNER", Qt::CaseInsensitive) == 0)
                value = solved->Name() + QString::number(recno);
        };
    }

    QTemporaryDir dir;
    TVyGIS gis;
    TVyBaseLayer *layer = nullptr;
    QString acceptLayer = "Plots";
    QStringList offers{"PARITY", "OWNER", ""};
    int offered = 0;
    QStringList log;
};

}  // namespace

TEST(ExternalPopulate, OfferedIdentifiersAnswerAQueryWithHits)
{
    Scene s;
    TVyRectangle probe(TVyPoint{-1, -1}, TVyPoint{100, 10});
    TVyIntegerList found;
    std::vector<int32_t> reported;
    s.gis.OnQueryResults = [&](void *, void *, const QString &name, int32_t recno) {
        EXPECT_EQ(name, "Plots");
        reported.push_back(recno);
    };
    s.gis.QueryResults(&probe, "Plots", "PARITY = 'odd'", 7, nullptr, &found, true);
    ASSERT_EQ(found.Count(), 3);
    EXPECT_EQ(found.Items(0), 1);
    EXPECT_EQ(found.Items(1), 3);
    EXPECT_EQ(found.Items(2), 5);
    EXPECT_EQ(reported, (std::vector<int32_t>{1, 3, 5}));
    // One populate per compiled query: start, the identifiers until the
    // empty one, end.
    EXPECT_EQ(s.log, (QStringList{"start Plots", "populate Plots", "populate Plots",
                                  "populate Plots", "end Plots"}));

    // A second offered name in the same map.
    s.offered = 0;
    s.gis.QueryResults(&probe, "Plots", "OWNER = 'Plots4'", 7, nullptr, &found, true);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.Items(0), 4);
}

TEST(ExternalPopulate, ADeclinedLayerOffersNothingAndEndsNothing)
{
    Scene s;
    s.acceptLayer = "Other";
    TVyRectangle probe(TVyPoint{-1, -1}, TVyPoint{100, 10});
    TVyIntegerList found;
    EXPECT_THROW(s.gis.QueryResults(&probe, "Plots", "PARITY = 'odd'", 7, nullptr, &found, true),
                 EExpression);
    EXPECT_EQ(s.log, QStringList{"start Plots"});
}

TEST(ExternalPopulate, ARunawayPopulateStopsAtItsLimitAndStillEnds)
{
    Scene s;
    s.gis.OnExternalPopulate = [&](void *, const QString &, QString &identifier) {
        identifier = "ENDLESS";
    };
    TVyRectangle probe(TVyPoint{-1, -1}, TVyPoint{100, 10});
    TVyIntegerList found;
    s.gis.QueryResults(&probe, "Plots", "ENDLESS = 'x'", 7, nullptr, &found, true);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(s.log.back(), "end Plots");
}

// Without a layer name every layer is searched in list order: each hit is
// reported, and a list given is cleared once and gets no record numbers;
// with a name the list gets that layer's hits.
TEST(QueryResults, EveryLayerReportsItsHitsButFillsNoList)
{
    Scene s;
    TVyBaseLayer *fields = s.gis.MapLayers()->CreateMemoryLayer(s.dir.filePath("Fields"));
    TVyRectangle inside(TVyPoint{1, 1}, TVyPoint{4, 4});
    TVyRectangle outside(TVyPoint{500, 500}, TVyPoint{505, 505});
    fields->AddEntity(&inside);
    fields->AddEntity(&outside);
    struct Case {
        const char *Layer;
        QStringList Reported;
        std::vector<int32_t> List;
    };
    const Case cases[] = {
        {"", {"Plots 1", "Plots 2", "Plots 3", "Plots 4", "Plots 5", "Fields 1"}, {}},
        {"Fields", {"Fields 1"}, {1}},
    };
    TVyRectangle probe(TVyPoint{-1, -1}, TVyPoint{100, 10});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Layer);
        QStringList reported;
        s.gis.OnQueryResults = [&](void *, void *, const QString &name, int32_t recno) {
            reported << name + " " + QString::number(recno);
        };
        TVyIntegerList found;
        found.Add(99);
        found.Add(98);
        s.gis.QueryResults(&probe, QString::fromUtf8(c.Layer), "", 7, nullptr, &found, true);
        EXPECT_EQ(reported, c.Reported);
        std::vector<int32_t> list;
        for (int i = 0; i < found.Count(); ++i) list.push_back(found.Items(i));
        EXPECT_EQ(list, c.List);
    }
}
