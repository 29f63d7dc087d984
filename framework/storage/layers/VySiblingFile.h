// The files of a layer kind that keeps its files beside a drawing or a
// shapefile made on Windows, where the extension's case varies.
#pragma once

#include <QString>

// The path of base + ext when it exists, else of base + ext in lower case
// when that exists, else base + ext.
QString FindSibling(const QString &base, const char *ext);
