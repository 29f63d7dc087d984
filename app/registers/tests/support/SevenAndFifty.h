// The sample map's stations 7 and 8 made into 7+0 and 7+50: a main number
// with two sub-numbers, 7+50 after 7+0 in the station layer (STV029). A
// station search must find exactly the station it was given, whether 7+0's
// sub-number is stored as "0" or left blank. A second river's 7+0 and 7+50
// may be added after them: a station must be found in its own river.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tables/VyBaseTable.h"

struct TSevenAndFifty {
    TVyBaseTable *Table = nullptr;
    std::vector<int32_t> Zero, Fifty;  // the records of 7+0 and of 7+50

    // Finds the records of stations 7 and 8 and renumbers 8 as 7+50; a
    // fatal failure when the layer does not hold them in that order.
    void Make(TVyBaseLayer &Stations)
    {
        Table = Stations.GetDBTable();
        ASSERT_TRUE(Table);
        for (int32_t r = 1; r <= Stations.GetRecordCount(); ++r) {
            Table->SetRecNo(r);
            const QString main = Table->FieldGet(QStringLiteral("ST_BON")).trimmed();
            if (main == QLatin1String("7")) Zero.push_back(r);
            if (main == QLatin1String("8")) Fifty.push_back(r);
        }
        ASSERT_FALSE(Zero.empty());
        ASSERT_FALSE(Fifty.empty());
        ASSERT_LT(Zero.back(), Fifty.front());
        Put(Fifty, "7", "50");
    }

    // Stores 7+0's sub-number as given ("0" or blank).
    void StoreZeroAs(const char *Sub) { Put(Zero, nullptr, Sub); }

    // A second river's 7+0 and 7+50, as an office map keeps every river's
    // stations in one layer: copies of the first river's records (their
    // shapes and attributes) added after them with R_STREAM = River. Call
    // after Make.
    void AddRiver(TVyBaseLayer &Stations, const QString &River)
    {
        // The program's layer panel locks every layer for the session.
        const bool locked = Stations.LayerInfo()->GetLocked();
        Stations.LayerInfo()->SetSessionLocked(false);
        for (auto [from, to] : {std::pair{&Zero, &RiverZero}, std::pair{&Fifty, &RiverFifty}}) {
            for (int32_t r : *from) {
                std::unique_ptr<TVyEntity> e = Stations.LoadEntityWithRecno(r);
                ASSERT_TRUE(e);
                Table->SetRecNo(r);
                QStringList values;
                for (int f = 1; f <= Table->FieldCount(); ++f) values << Table->FieldGetN(f);
                const int32_t added = Stations.AddEntity(e.get());
                ASSERT_EQ(added, Stations.GetRecordCount());
                Table->SetRecNo(added);
                Table->Edit();
                const int uid = Table->FieldNo(QStringLiteral("UID"));
                for (int f = 1; f <= Table->FieldCount(); ++f)
                    if (f != uid) Table->FieldPutN(f, values[f - 1]);
                Table->FieldPut(QStringLiteral("R_STREAM"), River);
                Table->Post();
                to->push_back(added);
            }
        }
        Stations.LayerInfo()->SetSessionLocked(locked);
    }
    std::vector<int32_t> RiverZero, RiverFifty;  // the second river's 7+0 and 7+50

private:
    void Put(const std::vector<int32_t> &Records, const char *Main, const char *Sub)
    {
        for (int32_t r : Records) {
            Table->SetRecNo(r);
            Table->Edit();
            if (Main) Table->FieldPut(QStringLiteral("ST_BON"), QString::fromLatin1(Main));
            Table->FieldPut(QStringLiteral("ST_BU"), QString::fromLatin1(Sub));
            Table->Post();
        }
    }
};

// What a station search selected: one record of Stations, one of Found.
inline void ExpectSelectedOneOf(TVySelection &Selection, const TVyBaseLayer *Stations,
                                const std::vector<int32_t> &Found)
{
    ASSERT_EQ(Selection.Count(), 1);
    ASSERT_EQ(Selection.Items(0)->Layer, Stations);
    ASSERT_EQ(Selection.Items(0)->Recnos.Count(), 1);
    const int32_t got = Selection.Items(0)->Recnos[0];
    EXPECT_NE(std::find(Found.begin(), Found.end(), got), Found.end()) << got;
}
