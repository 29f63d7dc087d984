/*
 * Builds a layer's projection text from the map's coordinate system, units and projection
 * parameters, and writes it to a file, skipping the write when an identical file is already there.
 */
#include "framework/storage/layers/VyProjectionFile.h"

#include <QFile>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VySaveFile.h"

QByteArray LayerProjectionText(const TVyBaseGIS *Map)
{
    int system = 0, units = 0;
    if (Map && Map->MapInfo()) {
        // Only the low 7 bits are kept; example: 0x85 gives 5.
        system = Map->MapInfo()->GetCoordSystem() & 0x7F;
        units = int(Map->MapInfo()->GetCoordsUnits()) & 0x7F;
    }
    QByteArray text = "[Projection]\r\nCoordSystem=" + QByteArray::number(system) +
                      "\r\nCoordsUnits=" + QByteArray::number(units) + "\r\n";
    if (Map)
        for (const QString &line : Map->ProjectionParameters) text += StringToCp949(line) + "\r\n";
    return text;
}

void WriteLayerProjectionFile(const QString &FileName, const QByteArray &Text, bool OnlyWhenMissing)
{
    QFile old(FileName);
    if (old.exists()) {
        if (OnlyWhenMissing) return;
        // The size is compared first, so a file that cannot match is never read; an unreadable old
        // file is simply rewritten.
        if (old.open(QIODevice::ReadOnly) && old.size() == Text.size() && old.readAll() == Text)
            return;
    }
    QString reason;
    if (!SaveFileContents(FileName, Text, &reason))
        throw EVyFileError(
            QStringLiteral("Cannot write file %1: %2").arg(FileName, reason).toStdString());
}
