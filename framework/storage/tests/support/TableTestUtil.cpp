/*
 * Locates and loads the table engine library from the build tree. Runs Python peer scripts through
 * a temporary file, with stderr merged into the captured output.
 */
#include "TableTestUtil.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/storage/VyDbfLibrary.h"

namespace tabletest {

std::string LibraryFolder()
{
    return std::string(USTRAVI_BINARY_DIR) + "/tablelib";
}

bool LoadTableLibrary()
{
    VyDbfLibrary &library = VyDbfLibrary::Instance();
    // Only the first call loads; later calls see Loaded() and return true.
    return library.Loaded() || library.Load(LibraryFolder());
}

std::string RunPython(const std::string &script, bool &missing)
{
    missing = access("/usr/bin/python3", X_OK) != 0;
    if (missing) return {};
    char name[] = "/tmp/vytablepyXXXXXX";
    const int fd = mkstemp(name);
    // This message comes back as the output with missing left false.
    if (fd < 0) return "could not create the script file";
    (void)!write(fd, script.data(), script.size());
    close(fd);
    std::string out;
    FILE *p = popen((std::string("/usr/bin/python3 ") + name + " 2>&1").c_str(), "r");
    if (p) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int status = pclose(p);
        // Exit code 3 sets missing; any other failure shows only in the returned output.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) missing = true;
    }
    // The script file is removed even when popen fails.
    unlink(name);
    return out;
}

}  // namespace tabletest
