/*
 * Registers the table library's load and unload steps in a framework start-up slot; a failed load
 * is reported, yet the default table class is still set.
 */
#include "framework/storage/tables/VyTableLibraryStartup.h"

#include <QFile>

#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"

void RegisterTableLibrary(const QString &folder)
{
    // Encoded once and captured by value, since the lambda runs later, at start-up.
    const std::string path = QFile::encodeName(folder).toStdString();
    RegisterFrameworkGlobal(
        gsTableLibrary,
        [path] {
            VyDbfLibrary &library = VyDbfLibrary::Instance();
            if (!library.Loaded() && !library.Load(path))
                ReportFailure(QString::fromStdString(VyDbfLibrary::MissingMessage()));
            SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
        },
        [] {
            SetDefaultTableClass(nullptr);
            VyDbfLibrary::Instance().Unload();
        });
}
