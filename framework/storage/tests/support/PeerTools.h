// Runs the peer tools that read the same formats (GDAL/OGR through
// /usr/bin/python3, shapelib's command-line tools) for comparison tests.
#pragma once

#include <QString>
#include <QStringList>

// Runs the program and returns its standard output; ok is false when it
// could not start or exited with a failure (its error text is in error).
QString RunTool(const QString &program, const QStringList &args, bool &ok,
                QString *error = nullptr);

// True when /usr/bin/python3 can import osgeo.ogr.
bool HaveGdalPython();

// Runs a Python script with /usr/bin/python3 and the given arguments.
QString RunPython(const QString &script, const QStringList &args, bool &ok,
                  QString *error = nullptr);
