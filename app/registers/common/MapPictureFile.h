// The picture and drawing files that rows of the map database name
// (BANK_DRAW, APPROVAL_DRAW ...): a stored file name is looked up inside
// one picture folder below the map's folder ("Image/인허가"), each part
// matched without regard to letter case as the office's file server
// matches it. A name that is absolute, holds a separator or "..", or
// resolves through a symbolic link to a file outside the picture folder is
// refused; the refusal names it.
#pragma once

#include <QString>

struct TMapFileLookup {
    QString Path;     // the file found (canonical); empty when none
    QString Refused;  // the message for a refused name; empty otherwise
};

// MapDocument: the open map document; Folder: the picture folder below the
// map's folder, parts separated by "/" or "\" (our own fixed text); Name:
// the stored file name without extension; Extension: e.g. ".JPG".
TMapFileLookup FindMapFile(const QString &MapDocument, const QString &Folder, const QString &Name,
                           const QString &Extension);

// The folder of the open map document, empty when there is none.
QString MapFolderOf(const QString &MapDocument);
