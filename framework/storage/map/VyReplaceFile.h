// Writing a file as a whole: the bytes go to a new file beside it (same
// folder, mode of the old file), are flushed to disk and renamed over the
// old one, so a crash at any moment leaves the old file or the new one,
// whole.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The steps a replacement passes (for crash tests).
enum TVyReplaceStep : int {
    rsTempCreated = 1,
    rsHalfWritten,
    rsWritten,
    rsSynced,
    rsRenamed,
    rsFolderSynced,
};

// Raises EVyFileError ("Cannot write file <name>: <reason>") when the file
// cannot be written; the old file is then untouched and the temporary file
// removed. AfterStep, when given, is called after each step.
void ReplaceFileContents(const QString &fileName, const QByteArray &bytes,
                         const std::function<void(TVyReplaceStep)> &afterStep = {});
