// A memo that cannot be written (the disk full: here the process may not
// make the memo file larger) through libtessdb10.so: MemoSave fails, the
// record is not posted and every Post says why, until the memo is saved or
// the edit is cancelled. Perl's XBase reads the table afterwards.
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"
#include "tablelib/tests/support/TessDbRawLibrary.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

// While it lives, no file of the process grows beyond the limit: a write
// there fails with EFBIG (the signal that would end the process ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool Set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

long sizeOf(const std::string &file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

struct Version {
    uint8_t tableType;
    const char *memoExtension;
};

void PrintTo(const Version &v, std::ostream *os)
{
    *os << v.memoExtension;
}

class ApiMemoFailureTest : public ::testing::TestWithParam<Version> {
protected:
    void SetUp() override
    {
        a = TessDbRawLibrary();
        ASSERT_NE(a, nullptr) << dlerror();
        table = dir.File("m.dbf");
        memo = dir.File(std::string("m.") + GetParam().memoExtension);
        ASSERT_EQ(a->CreateDBF(table.c_str(), "", GetParam().tableType, "NAME;C;10;0\\M;M;10;0"),
                  1);
        h = a->InitDBFTable(table.c_str(), "", 1, 0);
        ASSERT_NE(h, nullptr);
        append("one", std::string(20000, 'a'));
        append("two", "second");
        ASSERT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
        ASSERT_GT(sizeOf(memo), 20000);
    }
    void TearDown() override
    {
        if (a) a->ReleaseDBFTable(h);
    }

    void append(const char *name, const std::string &text)
    {
        a->Append(h);
        a->FieldPut(h, "NAME", name);
        int32_t size = static_cast<int32_t>(text.size());
        a->MemoSave(h, "M", text.data(), &size);
        a->Post(h);
    }

    // MemoSave of a memo that needs new blocks while the memo file may not
    // grow: 0 and the write error.
    void failMemoSave(const std::string &text)
    {
        FileSizeLimit limit(static_cast<rlim_t>(sizeOf(memo)));
        ASSERT_TRUE(limit.Set());
        int32_t size = static_cast<int32_t>(text.size());
        EXPECT_EQ(a->MemoSave(h, "M", text.data(), &size), 0);
        EXPECT_EQ(a->ErrorKind(h), 1);
        error = a->ErrorText(h);
        EXPECT_EQ(error.rfind("Error writing to ", 0), 0u) << error;
    }

    // The failure comes back from Post (and from a move, which posts
    // first); nothing reaches the table file.
    void expectPostRefused()
    {
        const std::string before = dir.ReadBytes("m.dbf");
        a->Post(h);
        EXPECT_EQ(a->ErrorKind(h), 1);
        EXPECT_EQ(a->ErrorText(h), error);
        // LastError itself leaves it in place.
        EXPECT_EQ(a->ErrorText(h), error);
        a->Next(h);
        EXPECT_EQ(a->ErrorText(h), error);
        EXPECT_EQ(dir.ReadBytes("m.dbf"), before);
        EXPECT_EQ(a->RecordCount(h), 2);
    }

    std::string memoOf(int record)
    {
        a->Go(h, record);
        return a->StringGet(h, "M");
    }

    // The rows as Perl's XBase reads them: deletion flag, NAME and memo.
    std::string perlRows()
    {
        int code = 0;
        const std::string out =
            RunCommand("perl -MXBase -e '$t = XBase->new($ARGV[0]) or die XBase->errstr; "
                       "for $i (0 .. $t->last_record) { ($d, $n, $m) = $t->get_record($i); "
                       "print \"$n:\", length($m), \":\", substr($m, 0, 8), \"\\n\" }' '" +
                           table + "' 2>&1",
                       code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }

    const TessDbRawApi *a = nullptr;
    TessHandle h = nullptr;
    TempFolder dir;
    std::string table, memo, error;
};

TEST_P(ApiMemoFailureTest, AnAppendWhoseMemoFailedIsNotPosted)
{
    a->Append(h);
    a->FieldPut(h, "NAME", "three");
    const std::string text(3000, 'c');
    failMemoSave(text);
    expectPostRefused();
    // Still inserting: the memo saved again, the record is posted with it.
    a->FieldPut(h, "NAME", "three");
    EXPECT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
    int32_t size = static_cast<int32_t>(text.size());
    EXPECT_NE(a->MemoSave(h, "M", text.data(), &size), 0);
    a->Post(h);
    EXPECT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
    EXPECT_EQ(a->RecordCount(h), 3);
    EXPECT_EQ(memoOf(3), text);
    a->ReleaseDBFTable(h);
    h = nullptr;
    EXPECT_EQ(perlRows(), "one:20000:aaaaaaaa\ntwo:6:second\nthree:3000:cccccccc\n");
}

TEST_P(ApiMemoFailureTest, AnEditWhoseMemoFailedIsNotPostedAndCancelsWhole)
{
    a->Go(h, 2);
    a->Edit(h);
    a->FieldPut(h, "NAME", "changed");
    failMemoSave(std::string(5000, 'e'));
    expectPostRefused();
    // Cancelled: the record as it was, and posting works again.
    a->Refresh(h);
    EXPECT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
    EXPECT_STREQ(a->FieldGet(h, "NAME"), "two       ");
    EXPECT_EQ(memoOf(2), "second");
    a->Edit(h);
    a->FieldPut(h, "NAME", "edited");
    a->Post(h);
    EXPECT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
    a->ReleaseDBFTable(h);
    h = nullptr;
    EXPECT_EQ(perlRows(), "one:20000:aaaaaaaa\nedited:6:second\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, ApiMemoFailureTest,
                         ::testing::Values(Version{0, "dbt"}, Version{2, "dbt"}, Version{3, "fpt"}),
                         [](const auto &test) {
                             return test.param.tableType == 0   ? std::string("dBase3")
                                    : test.param.tableType == 2 ? std::string("dBase4")
                                                                : std::string("FoxPro");
                         });

}  // namespace
