#include "framework/storage/layers/VyProjectionFile.h"

#include <QFile>

#include "framework/model/core/VyErrors.h"
#include "framework/model/system/VySaveFile.h"

void WriteLayerProjectionFile(const QString &FileName, const QByteArray &Text,
                              bool UnchangedSinceRead)
{
    QFile old(FileName);
    if (old.exists()) {
        if (UnchangedSinceRead) return;
        if (old.open(QIODevice::ReadOnly) && old.size() == Text.size() && old.readAll() == Text)
            return;
    }
    QString reason;
    if (!SaveFileContents(FileName, Text, &reason))
        throw EVyFileError(
            QStringLiteral("Cannot write file %1: %2").arg(FileName, reason).toStdString());
}
