/*
 * Builds the error for a damaged layer file, naming only its file name.
 */
#include "framework/storage/layers/VyLayerError.h"

#include <QFileInfo>

void RaiseLayerCorrupted(const QString &path)
{
    throw EVyLayerError(
        QStringLiteral("%1 is corrupted").arg(QFileInfo(path).fileName()).toStdString());
}
