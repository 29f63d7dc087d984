// Helpers of the attribute-table tests: the table engine library of the
// build tree, and peer readers run through /usr/bin/python3.
#pragma once

#include <string>

namespace tabletest {

// Loads libtessdb10.so from the build tree into VyDbfLibrary::Instance()
// (once); false when it cannot be loaded.
bool LoadTableLibrary();
std::string LibraryFolder();

// Runs script with /usr/bin/python3 and answers its output (stdout and
// stderr). missing: python3 is not there or the script exited with 3 (its
// code for "peer module missing").
std::string RunPython(const std::string &script, bool &missing);

}  // namespace tabletest
