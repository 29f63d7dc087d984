// DefaultTableClass: the framework-wide class from which every layer makes
// its attribute table. A class is a pair of constructors: one opens a
// table file, the other makes a table object without a file, which serves
// only the file operations (CreateTable, DropIndexFile, DeleteTableFiles,
// RenameTableFiles, TableExists). Start-up sets it; until then there is
// none and layers keep no attribute tables.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class TVyBaseGIS;
class TVyBaseTable;

struct TVyTableClass {
    // Opens fileName (its extension is replaced by the table's own).
    std::function<std::unique_ptr<TVyBaseTable>(TVyBaseGIS *gis, const QString &fileName,
                                                bool readWrite, bool shared)>
        Create;
    // A table object without a file.
    std::function<std::unique_ptr<TVyBaseTable>(TVyBaseGIS *gis)> CreateWithoutFile;

    // The class of a table type T with the two constructors above.
    template <typename T> static const TVyTableClass &Of()
    {
        static const TVyTableClass cls{
            [](TVyBaseGIS *gis, const QString &fileName, bool readWrite, bool shared) {
                return std::unique_ptr<TVyBaseTable>(
                    std::make_unique<T>(gis, fileName, readWrite, shared));
            },
            [](TVyBaseGIS *gis) {
                return std::unique_ptr<TVyBaseTable>(std::make_unique<T>(gis));
            }};
        return cls;
    }
};

// The class set at start-up; null when none is set.
const TVyTableClass *DefaultTableClass();
// Sets (or with null clears) the default class; the class outlives its use.
void SetDefaultTableClass(const TVyTableClass *cls);
