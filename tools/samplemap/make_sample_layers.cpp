// Writes the sample river map's native layers, its map document and its
// river-zone class file from the records that tools/make_sample_map.py
// puts in a JSON file:
//
//   make_sample_layers LAYERS.json MAPFOLDER TABLELIBFOLDER
//
// The document is MAPFOLDER/<map>.VM2 and lists the layers in the file's
// order (bottom first); each layer is MAPFOLDER/<code>.VD2 with its DBF
// table, every field text-typed as the file gives it after "UID".
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <exception>
#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/map/VyMapInfo.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/zones/VyZoneClassFile.h"

namespace {

// Every failure in this tool goes through Fail, which turns a QString message into an EVyError
// thrown up to main.
[[noreturn]] void Fail(const QString &message)
{
    throw EVyError(message.toStdString());
}

// Each part is a flat [x, y, x, y, ...] array, and a part that is empty or has an odd count is
// rejected. StartNewPart runs only once points exist, so the first part opens none; a record with
// no parts fails after the loop.
void PointsOf(const QJsonArray &parts, TVyVector &v)
{
    for (const QJsonValue &part : parts) {
        const QJsonArray xy = part.toArray();
        if (xy.size() < 2 || xy.size() % 2) Fail(QStringLiteral("A part has no whole points"));
        if (v.Count() > 0) v.StartNewPart();
        for (qsizetype i = 0; i < xy.size(); i += 2)
            v.AddPoint2D(xy[i].toDouble(), xy[i + 1].toDouble());
    }
    if (v.Count() == 0) Fail(QStringLiteral("A record has no points"));
}

// The pen is [style, color, width]; it is skipped when the entity has no pen tool or the array has
// any other length.
void SetPen(TVyEntity &e, const QJsonArray &pen)
{
    if (!e.PenTool() || pen.size() != 3) return;
    e.PenTool()->Style = int8_t(pen[0].toInt());
    e.PenTool()->Color = TColor(pen[1].toInteger());
    e.PenTool()->Width = pen[2].toDouble();
}

// The brush is [pattern, color], skipped likewise.
void SetBrush(TVyEntity &e, const QJsonArray &brush)
{
    if (!e.BrushTool() || brush.size() != 2) return;
    e.BrushTool()->Pattern = int8_t(brush[0].toInt());
    e.BrushTool()->ForeColor = TColor(brush[1].toInteger());
}

// Points are parsed for every kind; point and text records use only the first point, while
// polygons and lines copy them all and are the only kinds given a brush. Fail throws on an unknown
// kind, so e is set before SetPen.
std::unique_ptr<TVyEntity> EntityOf(const QJsonObject &r)
{
    const QString kind = r[QLatin1String("k")].toString();
    TVyVector points(16);
    PointsOf(r[QLatin1String("parts")].toArray(), points);
    std::unique_ptr<TVyEntity> e;
    if (kind == QLatin1String("polygon") || kind == QLatin1String("line")) {
        if (kind == QLatin1String("polygon"))
            e = std::make_unique<TVyPolygon>(points.Count(), true);
        else
            e = std::make_unique<TVyPolyLine>(points.Count(), true);
        e->Points().Assign(points);
        SetBrush(*e, r[QLatin1String("brush")].toArray());
    } else if (kind == QLatin1String("point")) {
        e = std::make_unique<TVyPointEntity>(points[0],
                                             TColor(r[QLatin1String("color")].toInteger()));
    } else if (kind == QLatin1String("text")) {
        auto t = std::make_unique<TVyTrueTypeText>(points[0], r[QLatin1String("text")].toString(),
                                                   r[QLatin1String("height")].toDouble(), 0.0);
        t->FontTool()->Name = QStringLiteral("NanumGothic");
        t->FontTool()->Color = TColor(r[QLatin1String("color")].toInteger());
        t->LayoutBox(points[0], true, nullptr);
        e = std::move(t);
    } else {
        Fail(QStringLiteral("Unknown record kind %1").arg(kind));
    }
    SetPen(*e, r[QLatin1String("pen")].toArray());
    return e;
}

// Field specs are semicolon-separated texts whose part before the first ";" is the field name; a
// numeric UID field is prepended but not written here, so each record's "a" array must hold
// exactly one value per listed field.
void WriteLayer(TVyGIS &gis, const QJsonObject &spec)
{
    const QString code = spec[QLatin1String("code")].toString();
    QStringList fields{QStringLiteral("UID;N;11;0")};
    QStringList names;
    for (const QJsonValue &f : spec[QLatin1String("fields")].toArray()) {
        fields << f.toString();
        names << f.toString().section(QLatin1Char(';'), 0, 0);
    }
    // The layer must come back under the requested code; any other name counts as a failure.
    TVyBaseLayer *layer = gis.MapLayers()->CreateLayer(code, fields);
    if (!layer || layer->Name() != code) Fail(QStringLiteral("Cannot make the layer %1").arg(code));
    TVyBaseTable *table = layer->GetDBTable();
    if (!table) Fail(QStringLiteral("The layer %1 has no table").arg(code));
    for (const QJsonValue &value : spec[QLatin1String("records")].toArray()) {
        const QJsonObject r = value.toObject();
        std::unique_ptr<TVyEntity> e = EntityOf(r);
        // The entity is added first, and the record number it receives selects the table row that
        // gets the attributes.
        const int32_t recno = layer->AddEntity(e.get());
        if (recno <= 0) Fail(QStringLiteral("The layer %1 refused a record").arg(code));
        const QJsonArray attrs = r[QLatin1String("a")].toArray();
        if (attrs.size() != names.size())
            Fail(QStringLiteral("A record of %1 has %2 values for %3 fields")
                     .arg(code)
                     .arg(attrs.size())
                     .arg(names.size()));
        // Attribute values are written as texts between Edit and Post, in field order.
        table->SetRecNo(recno);
        table->Edit();
        for (qsizetype i = 0; i < names.size(); ++i) table->FieldPut(names[i], attrs[i].toString());
        table->Post();
    }
    // A missing "visible" key counts as visible, so only an explicit false hides the layer.
    if (!spec[QLatin1String("visible")].toBool(true)) layer->LayerInfo()->SetVisible(false);
}

// The class of each row of the river-zone layer, in table order.
QStringList ZoneClassesOf(TVyBaseLayer *zones)
{
    // Reads F_CODE row by row from 1 to the layer's record count, moving the table's current
    // record as it goes.
    QStringList codes;
    TVyBaseTable *table = zones->GetDBTable();
    for (int32_t n = 1; n <= zones->GetRecordCount(); ++n) {
        table->SetRecNo(n);
        codes << table->FieldGet(QStringLiteral("F_CODE"));
    }
    return codes;
}

void Run(const QString &jsonFile, const QString &mapFolder)
{
    QFile f(jsonFile);
    if (!f.open(QIODevice::ReadOnly)) Fail(QStringLiteral("Cannot open file %1").arg(jsonFile));
    QJsonParseError error;
    // Parse failures are detected through error, since object() of a failed parse is just empty.
    const QJsonObject doc = QJsonDocument::fromJson(f.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        Fail(QStringLiteral("%1: %2").arg(jsonFile, error.errorString()));

    const QDir folder(mapFolder);
    // Earlier output matching STV0* and any .VM2 document is deleted first, so a rerun starts
    // without those files.
    for (const QString &old : folder.entryList({QStringLiteral("STV0*"), QStringLiteral("*.VM2")}))
        QFile::remove(folder.filePath(old));
    const QString document = folder.filePath(doc[QLatin1String("map")].toString() + ".VM2");
    TVyGIS gis;
    gis.CreateNew(document);
    gis.ProjectionParameters = {"proj=tmerc", "lat_0=38",   "lon_0=127",   "k=1",
                                "x_0=200000", "y_0=600000", "ellps=GRS80", "units=m"};
    for (const QJsonValue &layer : doc[QLatin1String("layers")].toArray())
        WriteLayer(gis, layer.toObject());

    // The map extent is the union of every native layer's extent, skipping layers with an empty
    // extent.
    TVyRect extent = EmptyRect;
    for (int i = 0; i < gis.Layers()->Count(); ++i) {
        auto *layer = dynamic_cast<TVyLayer *>(gis.Layers()->Items(i));
        if (!layer) continue;
        const TVyRect e = layer->Header().Extension();
        if (e == EmptyRect) continue;
        extent = {std::min(extent.X1, e.X1), std::min(extent.Y1, e.Y1), std::max(extent.X2, e.X2),
                  std::max(extent.Y2, e.Y2)};
    }
    // The stored extension and the last view are both set to this union.
    gis.Info()->SetExtension(extent);
    gis.Info()->SetLastView(extent);
    gis.Info()->SetCurrentLayer(doc[QLatin1String("current")].toString());
    gis.Info()->SetAerialViewLayer(doc[QLatin1String("aerial")].toString());
    // The document is saved before the zone file is written, and the zone classes are read back
    // from the STV017 layer's table.
    gis.Save();

    TVyBaseLayer *zones = gis.Layers()->LayerByName(QStringLiteral("STV017"));
    // The JSON must include a layer with code STV017, or no zone class file is written.
    if (!zones) Fail(QStringLiteral("The map has no river-zone layer"));
    WriteZoneClassFile(folder.filePath(QString::fromLatin1(ZoneClassFileName)),
                       TVyZoneClasses::FromClasses(ZoneClassesOf(zones)));
}

}  // namespace

int main(int argc, char **argv)
{
    // An explicitly set platform is kept; otherwise the offscreen one is used, so the tool can run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // argc is checked after QGuiApplication, which takes argc by reference and strips the options
    // Qt recognizes.
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_sample_layers LAYERS.json MAPFOLDER TABLELIBFOLDER\n");
        return 2;
    }
    try {
        // The DBF library from the third argument is loaded before any table exists, and native
        // DBF becomes the default table class for the layers Run creates; the default is reset
        // only when Run returns normally.
        if (!VyDbfLibrary::Instance().Load(argv[3]))
            Fail(QString::fromStdString(VyDbfLibrary::Instance().LoadError()));
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
        Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        SetDefaultTableClass(nullptr);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_sample_layers: %s\n", e.what());
        // Exit codes: 2 for wrong usage, 1 for any failure, 0 for success.
        return 1;
    }
    return 0;
}
