// The projection text ".VP2" beside the files of native, virtual and user
// layers. The system never reads it back; it is written for other
// programs. A map writes it for each such layer when the map is saved (so
// it follows the document's projection, and a map that is not saved
// leaves it alone); a layer writes it when it closes only when it has
// none yet.
#pragma once

#include <QByteArray>
#include <QString>

class TVyBaseGIS;

// "[Projection]", "CoordSystem=" and "CoordsUnits=" (the map's, each
// masked to 7 bits), then every line of the map's projection parameter
// list; CR LF line ends, CP949. Without a map: system and units 0.
QByteArray LayerProjectionText(const TVyBaseGIS *Map);

// Writes Text as the whole of FileName (beside the old file, renamed over
// it) unless the file holds Text already or, when OnlyWhenMissing, exists
// at all. Raises EVyFileError naming the file when it cannot be written
// whole; the old file is kept then.
void WriteLayerProjectionFile(const QString &FileName, const QByteArray &Text,
                              bool OnlyWhenMissing);
