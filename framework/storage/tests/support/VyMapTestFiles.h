// Helpers of the map document tests: file bytes, native layers with
// records, Windows-form documents.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

QByteArray ReadFileBytes(const QString &path);
void WriteFileBytes(const QString &path, const QByteArray &bytes);
// Every file below folder (relative name → bytes).
std::map<QString, QByteArray> FolderSnapshot(const QString &folder);

// A native layer at path (no extension) holding count polylines laid out
// from x0 to the right; the file names are spelled as given.
void MakeNativeLayerFiles(const QString &path, int count, double x0 = 0);

// Lines joined with CR LF and encoded as CP949.
QByteArray WindowsText(const QStringList &lines);
