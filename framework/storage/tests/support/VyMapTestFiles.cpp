#include "framework/storage/tests/support/VyMapTestFiles.h"

#include <QDirIterator>
#include <QFile>

#include <memory>
#include <stdexcept>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"

QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

std::map<QString, QByteArray> FolderSnapshot(const QString &folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out[p.mid(folder.size())] = ReadFileBytes(p);
    }
    return out;
}

void MakeNativeLayerFiles(const QString &path, int count, double x0)
{
    TVyGIS gis;
    auto *layer = static_cast<TVyLayer *>(gis.CreateLayer(path, 1));
    layer->CreateFiles(path, false, 0, 0);
    layer->DoOpen();
    layer->BeginBatchInsert();
    for (int i = 0; i < count; ++i) {
        TVyPolyLine line(2, true);
        const double x = x0 + i;
        line.Points().AddPoint({x, 0});
        line.Points().AddPoint({x + 0.5, 1});
        layer->AddEntity(&line);
    }
    layer->EndBatchInsert();
    layer->WriteHeaders(true);
}

QByteArray WindowsText(const QStringList &lines)
{
    return StringToCp949(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
