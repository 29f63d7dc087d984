// Shared driver of the shapefile fuzz targets: writes ".SHP" and ".SHX"
// bytes into a private folder, opens the layer of a read-only map (the
// tree is built in memory, nothing is written) and reads every record,
// its box and its deletion mark.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "framework/model/core/VyErrors.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/storage/shapefile/VySHPLayer.h"

namespace shapefuzz {

class ReadOnlyHost : public TVyLayerHost {
public:
    bool IsReadOnly() const override { return true; }
    void SetModified(bool) override {}
    std::vector<TVySelection *> ViewSelections() override { return {}; }
    void DoBeforeOpenLayer(const QString &) override {}
    void DoBeforeCloseLayer(const QString &) override {}
    void DoAfterDeleteLayer(void *, const QString &) override {}
    void DoSelectableLayerChange(void *, const QString &) override {}
    void DoVisibleLayerChange(void *, const QString &) override {}
    bool DoBeforeInsertEntity(TVyBaseLayer *, TVyEntity *) override { return true; }
    void DoAfterInsertEntity(TVyBaseLayer *, int32_t) override {}
    bool DoBeforeDeleteEntity(TVyBaseLayer *, int32_t) override { return true; }
    void DoAfterDeleteEntity(TVyBaseLayer *, int32_t) override {}
    void DoEntityChanged(TVyBaseLayer *, int32_t) override {}
};

inline void Put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline void ReadShapefile(const QByteArray &shp, const QByteArray &shx)
{
    static QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("f"));
    Put(base + QStringLiteral(".SHP"), shp);
    Put(base + QStringLiteral(".SHX"), shx);
    static ReadOnlyHost host;
    TVyBaseLayers layers(&host);
    TSHPLayer layer(&layers, base);
    try {
        layer.Open();
        int32_t n = std::min(layer.GetRecordCount(), 10000);
        for (int32_t r = 1; r <= n; ++r) {
            layer.SetRecno(r);
            TVyRect box;
            layer.RecExtension(box);
            layer.RecIsDeleted();
            layer.RecLoadEntity();
            TVyGroupEntity into;
            layer.RecLoadIntoEntity(into);
        }
    } catch (const EVyError &) {
        // Damaged files are refused with their message.
    }
}

}  // namespace shapefuzz
