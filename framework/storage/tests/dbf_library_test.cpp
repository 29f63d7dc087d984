// Binding the table engine library at start-up.
#include "framework/storage/VyDbfLibrary.h"
#include "tablelib/api/TessDbError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {
// The table engine is looked for in the tablelib folder under the build directory given at compile
// time.
const std::string LibraryFolder = std::string(USTRAVI_BINARY_DIR) + "/tablelib";
}

TEST(DbfLibrary, BindsTheFunctionsByNameAndRaisesEngineErrors)
{
    VyDbfLibrary library;
    // Load returns false on failure, and LoadError gives the reason, which is printed with the
    // assertion.
    ASSERT_TRUE(library.Load(LibraryFolder)) << library.LoadError();
    const auto &api = library.Api();
    EXPECT_NE(api.InitDBFTable, nullptr);
    EXPECT_NE(api.Zap, nullptr);
    EXPECT_NE(api.EOF_, nullptr);
    // The program does not bind IndexCurrent.
    EXPECT_EQ(api.IndexCurrent, nullptr);

    // The process id keeps this directory apart from other runs of the tests at the same time.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vydbf" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "t.dbf").string();
    // Field entries read name;type;width;decimals and end with a backslash here; a result of 1
    // means the table was made.
    ASSERT_EQ(api.CreateDBF(file.c_str(), "", 3, "UID;N;11;0\\"), 1);
    TessHandle h = api.InitDBFTable(file.c_str(), "", 1, 0);
    // Append, put field 1 by number, then Post stores the row; the value 7 reads back by field
    // number.
    api.Append(h);
    api.IntegerPutN(h, 1, 7);
    api.Post(h);
    EXPECT_EQ(api.IntegerGetN(h, 1), 7);
    try {
        // After Post the table is no longer in edit or insert mode, so FieldPut must throw.
        api.FieldPut(h, "UID", "1");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        // The error crosses the library boundary with the engine's text.
        EXPECT_STREQ(e.what(), "Dataset not in edit or insert mode");
        // The thrown object is an ETessDbError that is also a std::runtime_error.
        EXPECT_NE(dynamic_cast<const ETessDbError *>(&e), nullptr);
    }
    api.ReleaseDBFTable(h);
    std::filesystem::remove_all(dir);
}

TEST(DbfLibrary, FailuresComeBackAsTheEngineErrorsTheyWere)
{
    // The library keeps each failure as its last error; the binding raises
    // it again with the engine's kind and text.
    VyDbfLibrary library;
    ASSERT_TRUE(library.Load(LibraryFolder)) << library.LoadError();
    const auto &api = library.Api();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vydbf-err" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "t.dbf").string();
    const std::string missing = (dir / "absent.dbf").string();
    const std::string plain = (dir / "plain.dbf").string();
    ASSERT_EQ(api.CreateDBF(plain.c_str(), "", 3, "A;C;4;0"), 1);
    // N is numeric with width 14 and one decimal, so 5000000000.7 fits the field but not a 32-bit
    // integer.
    ASSERT_EQ(api.CreateDBF(file.c_str(), "", 3, "N;N;14;1\\"), 1);
    TessHandle h = api.InitDBFTable(file.c_str(), "", 1, 0);
    api.Append(h);
    api.FloatPut(h, "N", 5000000000.7);
    api.Post(h);
    // Each case pairs a failing call with the kind and text it must raise. IntegerGet on N reads
    // about 5000000000, above 2147483647, so it gives a Range error. A field list with two
    // backslashes between its fields is refused. An empty text leaves the message unchecked, as
    // for the encrypted open of a plain table.
    struct Case {
        std::function<void()> call;
        ETessDbError::Kind kind;
        std::string text;
    } cases[] = {
        {[&] { api.InitDBFTable(missing.c_str(), "", 1, 0); }, ETessDbError::General,
         "File " + missing + " could not be found"},
        {[&] { api.CreateDBF(file.c_str(), "", 3, "A;N;5;0\\\\B;C;4;0"); }, ETessDbError::General,
         "Field list is invalid"},
        {[&] { api.IntegerGet(h, "N"); }, ETessDbError::Range, "Range check error"},
        {[&] { api.InitDBFTable(plain.c_str(), "secret", 1, 0); }, ETessDbError::Encryption, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            c.call();
            // This line is reached only if the call returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const ETessDbError &e) {
            EXPECT_EQ(e.ErrorKind(), c.kind);
            if (!c.text.empty()) {
                EXPECT_EQ(e.what(), c.text);
            }
        }
    }
    // A call that succeeds after a failure raises nothing.
    EXPECT_EQ(api.RecordCount(h), 1);
    api.ReleaseDBFTable(h);
    std::filesystem::remove_all(dir);
}

TEST(DbfLibrary, MissingLibraryGivesTheStartUpMessage)
{
    VyDbfLibrary library;
    EXPECT_FALSE(library.Load("/nonexistent-folder"));
    EXPECT_FALSE(library.Loaded());
    // MissingMessage is static, so it is the same text whether or not a load was tried.
    EXPECT_EQ(VyDbfLibrary::MissingMessage(), "VyGIS: Unable to load required libtessdb10.so");
}

TEST(DbfLibrary, ALibraryWithoutTheFunctionsStopsStartUp)
{
    // Any shared library that lacks the exports: the C library itself.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vydbf-bad" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Removing first lets the symlink be made even if an earlier run left one behind.
    std::filesystem::remove(dir / "libtessdb10.so");
    // libm links in as libtessdb10.so; it loads, but it has none of the engine's exports.
    std::filesystem::create_symlink("/lib/x86_64-linux-gnu/libm.so.6", dir / "libtessdb10.so");
    VyDbfLibrary library;
    try {
        // When the library loads but its functions can't be bound, Load throws instead of
        // returning false. The message names VyImpl and InitDBFTable.
        library.Load(dir.string());
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error &e) {
        EXPECT_NE(std::string(e.what()).find("VyImpl"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("InitDBFTable"), std::string::npos) << e.what();
    }
    // A failed bind leaves the library marked as not loaded.
    EXPECT_FALSE(library.Loaded());
    std::filesystem::remove_all(dir);
}
