// Temporary files (undo and redo journals, scratch images) live in a
// private per-user folder (mode 0700) created once per process under the
// system's temporary folder and removed when the process ends.
#pragma once

#include <QString>

// The process's private temporary folder; empty when it cannot be made.
QString PrivateTempFolder();

// Creates a new, empty, uniquely named file whose name starts with Prefix in
// the private temporary folder and answers its path; empty on failure.
QString TempFileName(const QString &Prefix);

// The same in Folder.
QString TempFileNameIn(const QString &Folder, const QString &Prefix);
