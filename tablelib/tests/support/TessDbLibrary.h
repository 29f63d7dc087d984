#pragma once
// libtessdb10.so from the build folder through dlopen and dlsym alone, its
// functions as C++ callers use them: a failure the library keeps as the last
// error comes back as ETessDbError.
#include "tablelib/api/TessDbBinding.h"
#include "tablelib/api/TessDbError.h"
#include "tablelib/api/tessdb10.h"

#include <dlfcn.h>
#include <string>

inline const std::string LibraryPath = std::string(USTRAVI_BINARY_DIR) + "/tablelib/libtessdb10.so";

struct Api {
#define TESSDB_FUNCTION(id, symbol, result, args) TessDbFunction<result args> id;
    TESSDB10_FUNCTIONS(TESSDB_FUNCTION)
#undef TESSDB_FUNCTION
    TessLastErrorFunction LastError = nullptr;
};

class Library {
public:
    Library()
    {
        m_handle = dlopen(LibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) return;
        api.LastError = reinterpret_cast<TessLastErrorFunction>(dlsym(m_handle, "LastError"));
#define TESSDB_BIND(id, symbol, result, args)                                                      \
    api.id = TessDbFunction<result args>(                                                          \
        reinterpret_cast<result(*) args>(dlsym(m_handle, symbol)), api.LastError);
        TESSDB10_FUNCTIONS(TESSDB_BIND)
#undef TESSDB_BIND
    }
    ~Library()
    {
        if (m_handle) dlclose(m_handle);
    }
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;
    bool Loaded() const
    {
        return m_handle != nullptr;
    }
    void *Handle() const
    {
        return m_handle;
    }
    Api api;

private:
    void *m_handle = nullptr;
};

// The library loaded once for the test program.
inline Library &Lib()
{
    static Library library;
    return library;
}
