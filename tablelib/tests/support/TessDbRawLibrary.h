#pragma once
// libtessdb10.so from the build folder through dlopen, its functions as plain
// C pointers: results and last errors are read as a C caller reads them.
#include "tablelib/api/tessdb10.h"

#include <dlfcn.h>
#include <string>

struct TessDbRawApi {
#define TESSDB_RAW_FUNCTION(id, symbol, result, args) result(*id) args = nullptr;
    TESSDB10_FUNCTIONS(TESSDB_RAW_FUNCTION)
    TESSDB10_LAST_ERROR(TESSDB_RAW_FUNCTION)
#undef TESSDB_RAW_FUNCTION

    // The last error of a handle (null: of the thread): kind + 1, 0 for none.
    int ErrorKind(TessHandle h) const
    {
        return LastError(h, nullptr);
    }
    std::string ErrorText(TessHandle h) const
    {
        const char *text = nullptr;
        LastError(h, &text);
        return text ? text : "";
    }
};

// The library loaded once for the test program; null when it cannot be
// loaded (dlerror() tells why).
inline const TessDbRawApi *TessDbRawLibrary()
{
    static const TessDbRawApi *api = [] {
        std::string path(USTRAVI_BINARY_DIR);
        path.append("/tablelib/libtessdb10.so");
        void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return static_cast<TessDbRawApi *>(nullptr);
        static TessDbRawApi a;
#define TESSDB_RAW_BIND(id, symbol, result, args)                                                  \
    a.id = reinterpret_cast<result(*) args>(dlsym(handle, symbol));
        TESSDB10_FUNCTIONS(TESSDB_RAW_BIND)
        TESSDB10_LAST_ERROR(TESSDB_RAW_BIND)
#undef TESSDB_RAW_BIND
        return &a;
    }();
    return api;
}
