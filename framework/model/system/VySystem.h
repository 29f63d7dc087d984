// Small services the whole framework shares: path and layer-name helpers,
// layer file deletion, colour inversion, the GIS error and the split of a
// vector into its parts.
#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "framework/model/core/VyTypes.h"

class TVyVector;

// Path with the separator appended when it is not empty and does not end
// with one ("/" here; a trailing "\" of a stored path counts as one).
QString AddSlash(const QString &Path);

// File attributes as the stored formats name them.
enum : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faDirectory = 0x10,
};
// All bits of Attribute are set on the file (for a missing file only when
// Attribute is 0). Read-only: not writable; hidden: name starts with ".".
bool HasFileAttribute(const QString &FileName, int Attribute);

// The extensions (upper case, without the dot) of the files that make up
// layer file sets: native, memory, shapefile and DGN layers, their
// attribute tables with memo and index files, R-tree, projection and
// field-alias files.
const QStringList &LayerFileExtensions();

// Deletes, in FileName's folder, every file named like FileName without
// its extension, followed by "." and one of LayerFileExtensions() (names
// and extensions in any letter case). Stops at the first file that cannot
// be deleted (a folder of such a name counts as one) and answers false
// then; true when every such file is gone.
bool DeleteLayerFiles(const QString &FileName);

// "A" in front when Name does not start with an ASCII letter or a
// non-ASCII character; then every character other than ASCII letters,
// digits, "_" and non-ASCII characters becomes "_".
QString MakeValidLayerName(const QString &Name);

// Red, green and blue each replaced by 255 minus itself (system colours
// resolved first).
TColor InvertColor(TColor Color);

// True when the system knows at least one printer: asks the installed
// printer queries (VyPrinterQueries.h); false when none are installed.
bool PrinterInstalled();

// Raises EVyGISError carrying Message.
[[noreturn]] void RaiseGISError(const QString &Message);

// One new vector per part of Vector, each with that part's points.
std::vector<std::unique_ptr<TVyVector>> SplitVectorParts(const TVyVector &Vector);
