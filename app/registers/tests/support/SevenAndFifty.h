// The sample map's stations 7 and 8 made into 7+0 and 7+50: a main number
// with two sub-numbers, 7+50 after 7+0 in the station layer (STV029). A
// station search must find exactly the station it was given, whether 7+0's
// sub-number is stored as "0" or left blank.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <vector>

#include "framework/model/layers/VyBaseLayer.h"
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
