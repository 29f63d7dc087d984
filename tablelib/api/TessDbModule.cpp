// Start and end of the library: the engine's shared services are made
// when the library is loaded; files still open are closed when it is
// unloaded (table objects still alive are not freed).
#include "tablelib/core/QDO_DiskFile.h"
#include "tablelib/core/QDobjFileColl.h"
#include "tablelib/core/QdSharedMap.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/core/TqdDBFDate.h"
#include "tablelib/expr/TqdExpRegistry.h"

namespace {

__attribute__((constructor)) void tessdbStart()
{
    QdDate();             // the shared date converter, century on
    QdOpenFiles();        // the list of open files
    QdGlobalFunctions();  // the function library and system variables
    QdGlobalVariables();
    QdUseEngineIndexFormats();  // the index formats behind the handler's slots
}

__attribute__((destructor)) void tessdbEnd()
{
    QDO_DiskFile::CloseAllFiles();
    QdFreeOpenFiles();
    QdSharedMap::RemoveGuard();
}

}  // namespace
