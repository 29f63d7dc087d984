// Where a drawing named by the map database lives: the map document's
// folder, then the viewer's drawing folder ("CadData\횡단도"), then the
// row's FILENAME and ".DXF", each component matched without regard to
// letter case. The name comes from data, so it stays inside the drawing
// folder: an absolute name, a name that climbs out with "..", or one that
// reaches out through a symbolic link is refused.
#pragma once

#include <QString>

struct TDrawingFile {
    enum TStatus {
        Found,     // Path names an existing drawing inside the folder
        NoFolder,  // no map folder to look in
        Missing,   // no such file
        Refused,   // the name leaves the drawing folder
    };
    TStatus Status = Missing;
    QString Path;
};

// MapFolder: the open map document's folder; DrawingFolder: stored form
// relative to it; FileName: the row's FILENAME (trimmed here).
TDrawingFile FindDrawingFile(const QString &MapFolder, const QString &DrawingFolder,
                             const QString &FileName);

// The message naming a refused drawing file.
QString DrawingOutsideFolderMessage(const QString &FileName);
