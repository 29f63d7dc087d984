/*
 * Loads the table engine's shared library with dlopen and resolves its exports into the Functions
 * table. LastError is resolved first because every TessDbFunction wrapper is built around it. A
 * library that fails to load returns false and keeps the loader's message. A library that is
 * missing an export is unloaded and raises std::logic_error. m_api is replaced only after all
 * bindings succeed.
 */
#include "framework/storage/VyDbfLibrary.h"

#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

VyDbfLibrary::~VyDbfLibrary()
{
    Unload();
}

std::string VyDbfLibrary::MissingMessage()
{
    // Appended in place: gcc 12 at -O2 takes the moved temporary of
    // "string + text" for one that overflows (-Warray-bounds).
    std::string message = "VyGIS: Unable to load required ";
    message += TESSDB10_LIBRARY_NAME;
    return message;
}

VyDbfLibrary &VyDbfLibrary::Instance()
{
    static VyDbfLibrary library;
    return library;
}

void VyDbfLibrary::Unload()
{
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
    // Clears the bound pointers, which would point into the unloaded library.
    m_api = Functions{};
}

bool VyDbfLibrary::Load(const std::string &folder)
{
    Unload();
    std::string path = folder;
    // Adds a separator only when it is needed; an empty folder leaves a bare library name.
    if (!path.empty() && path.back() != '/') path += '/';
    path += TESSDB10_LIBRARY_NAME;
    // RTLD_NOW resolves every symbol at load time, and RTLD_LOCAL keeps the library's symbols away
    // from libraries loaded later.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char *why = dlerror();
        // Falls back to the path when the loader gives no text.
        m_loadError = why ? why : path;
        return false;
    }
    m_loadError.clear();
    Functions api;
    const char *missing = nullptr;
    api.LastError = reinterpret_cast<TessLastErrorFunction>(dlsym(m_handle, "LastError"));
// Binds each listed export except IndexCurrent. After the first missing one, the rest are skipped.
#define VY_DBF_BIND(id, symbol, result, args)                                                      \
    if (!missing && std::strcmp(symbol, "IndexCurrent") != 0) {                                    \
        auto raw = reinterpret_cast<result(*) args>(dlsym(m_handle, symbol));                      \
        if (!raw) missing = symbol;                                                                \
        api.id = TessDbFunction<result args>(raw, api.LastError);                                  \
    }
    TESSDB10_FUNCTIONS(VY_DBF_BIND)
#undef VY_DBF_BIND
    if (!missing && !api.LastError) missing = "LastError";
    if (missing) {
        // Unloads first, so the thrown error leaves no half-bound library behind.
        Unload();
        throw std::logic_error(std::string("Assertion failed (VyImpl): ") + missing +
                               " is missing from " + TESSDB10_LIBRARY_NAME);
    }
    m_api = api;
    return true;
}
