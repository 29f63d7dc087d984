// The work-window fixture with the sample map's layers and records at
// hand: a layer by name, a record's field text (trimmed) and the first
// record holding a value, and the map database's handle.
#pragma once

#include <QString>

#include <sqlite3.h>

#include "app/shell/database/DM.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"

class TMapRecordsFixture : public TWorkWindowFixture {
protected:
    void SetUp() override
    {
        TWorkWindowFixture::SetUp();
        db = Data->dBase.Handle();
    }
    TVyBaseLayer *Layer(const char *name) const
    {
        return Main->VyGIS1->Layers()->LayerByName(QString::fromLatin1(name));
    }
    QString Field(const char *layer, int recno, const char *field) const
    {
        TVyBaseTable *t = Layer(layer)->GetDBTable();
        t->SetRecNo(recno);
        return t->FieldGet(QString::fromLatin1(field)).trimmed();
    }
    // The first record of the layer whose field holds the value (0 for none).
    int Record(const char *layer, const char *field, const QString &value) const
    {
        for (int n = 1; n <= Layer(layer)->GetRecordCount(); ++n)
            if (Field(layer, n, field) == value) return n;
        return 0;
    }

    sqlite3 *db = nullptr;
};
