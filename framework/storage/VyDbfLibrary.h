#pragma once
// The table engine library (libtessdb10.so) as the program binds it at
// start-up: loaded from a given folder, its functions bound by name. The
// library lets no exception out; every call of a bound function that fails
// reads the library's last error and raises ETessDbError
// (tablelib/api/TessDbError.h) with the engine's kind and message text.
#include "tablelib/api/TessDbBinding.h"
#include "tablelib/api/tessdb10.h"

#include <string>

class VyDbfLibrary {
public:
    struct Functions {
#define VY_DBF_FUNCTION(id, symbol, result, args) TessDbFunction<result args> id;
        TESSDB10_FUNCTIONS(VY_DBF_FUNCTION)
#undef VY_DBF_FUNCTION
        // The library's own last-error function.
        TessLastErrorFunction LastError = nullptr;
    };

    VyDbfLibrary() = default;
    ~VyDbfLibrary();
    VyDbfLibrary(const VyDbfLibrary &) = delete;
    VyDbfLibrary &operator=(const VyDbfLibrary &) = delete;

    // Loads the library from folder and binds the 75 functions the program
    // uses (all but IndexCurrent), in the order of their export numbers,
    // and LastError.
    // False when the library cannot be loaded (show MissingMessage());
    // a loaded library that lacks one of them raises std::logic_error
    // naming the module and the function.
    bool Load(const std::string &folder);
    void Unload();

    bool Loaded() const
    {
        return m_handle != nullptr;
    }
    const Functions &Api() const
    {
        return m_api;
    }
    // Why the last Load failed (the loader's own text).
    const std::string &LoadError() const
    {
        return m_loadError;
    }

    // "VyGIS: Unable to load required libtessdb10.so".
    static std::string MissingMessage();
    // The process-wide instance that start-up loads.
    static VyDbfLibrary &Instance();

private:
    void *m_handle = nullptr;
    Functions m_api;
    std::string m_loadError;
};
