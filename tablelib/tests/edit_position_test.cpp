// Edit, Post, Refresh, Delete and Recall act on the record Go reached, also
// when the controlling tag does not hold it (its FOR condition is false, or
// its key is a duplicate in a unique tag) and when it is deleted while
// deleted records are hidden: through the exported functions of
// libtessdb10.so and through the table handler, in every index format. The
// keys of the edited record follow it, which a long run of key changes
// under a FOR tag shows to our walk and to Perl's XBase readers.
#include "tablelib/api/TessDbBinding.h"
#include "tablelib/api/TessDbError.h"
#include "tablelib/api/tessdb10.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"
#include "tablelib/tests/support/TessDbLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <numeric>
#include <random>
#include <sstream>

namespace {

struct Format {
    const char *name;
    const char *extension;
    int tableType;  // 1 dBase III, 2 dBase IV, 3 FoxPro
    bool compound;  // one file holding the tag CTL, else a file ctl.<ext>
    bool forTags;   // the format keeps a FOR condition (NDX does not)
};

const Format Cdx{"Cdx", ".cdx", 3, true, true};
const Format Mdx{"Mdx", ".mdx", 2, true, true};
const Format Ntx{"Ntx", ".ntx", 1, false, true};
const Format Ndx{"Ndx", ".ndx", 1, false, false};

std::string indexFile(const Format &f)
{
    return std::string(f.compound ? "t" : "ctl") + f.extension;
}

// Where record 2 stands when Go reaches it.
enum class Situation {
    ForFalse,         // 1.00, -1.01 under CTL on NUM FOR NUM > 0
    UniqueDuplicate,  // 1.00, 1.00 under a unique CTL on NUM
    DeletedTag,       // 1.00, 3.00, 5.00, record 2 deleted, under CTL on NUM
    DeletedNoTag,     // the same in natural order
};
enum class Operation { Edit, Cancel, Delete, Recall };
enum class Route { Api, Handler };

struct Case {
    Format format;
    Situation situation;
    Operation operation;
    Route route;
    std::string Name() const
    {
        static const char *situations[] = {"ForFalse", "UniqueDuplicate", "DeletedTag",
                                           "DeletedNoTag"};
        static const char *operations[] = {"Edit", "Cancel", "Delete", "Recall"};
        return std::string(format.name) + situations[static_cast<int>(situation)] +
               operations[static_cast<int>(operation)] + (route == Route::Api ? "Api" : "Handler");
    }
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.Name();
}

struct Content {
    std::vector<double> values;
    std::vector<bool> deleted;
    bool operator==(const Content &o) const = default;
};

void PrintTo(const Content &c, std::ostream *os)
{
    for (size_t i = 0; i < c.values.size(); ++i)
        *os << (i ? ", " : "") << c.values[i] << (c.deleted[i] ? "*" : "");
}

class EditPositionTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        QdUseEngineIndexFormats();
        ASSERT_TRUE(Lib().Loaded()) << dlerror();
        file = dir.File("t.dbf");
    }

    const Case &C() const { return GetParam(); }
    bool tagged() const { return C().situation != Situation::DeletedNoTag; }

    Content initial() const
    {
        switch (C().situation) {
        case Situation::ForFalse: return {{1.00, -1.01}, {false, false}};
        case Situation::UniqueDuplicate: return {{1.00, 1.00}, {false, false}};
        default: return {{1.00, 3.00, 5.00}, {false, true, false}};
        }
    }
    // The value Edit puts into record 2.
    double newValue() const
    {
        return C().situation == Situation::ForFalse || C().situation == Situation::UniqueDuplicate
                   ? 2.00
                   : 4.00;
    }
    // Before a Recall every record is deleted, so that a Recall of another
    // record than record 2 shows.
    Content before() const
    {
        Content c = initial();
        if (C().operation == Operation::Recall) c.deleted.assign(c.deleted.size(), true);
        return c;
    }
    Content after() const
    {
        Content c = before();
        switch (C().operation) {
        case Operation::Edit: c.values[1] = newValue(); break;
        case Operation::Cancel: break;
        case Operation::Delete: c.deleted[1] = true; break;
        case Operation::Recall: c.deleted[1] = false; break;
        }
        return c;
    }
    // The records the tag holds, in its order: FOR NUM > 0, the first
    // record of each key in the unique tag, every record in the plain tag;
    // natural order without a tag.
    std::vector<int> order(const Content &c) const
    {
        std::vector<int> records(c.values.size());
        std::iota(records.begin(), records.end(), 1);
        if (!tagged()) return records;
        std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
            return c.values[static_cast<size_t>(a - 1)] < c.values[static_cast<size_t>(b - 1)];
        });
        std::vector<int> out;
        for (int r : records) {
            const double v = c.values[static_cast<size_t>(r - 1)];
            if (C().situation == Situation::ForFalse && !(v > 0)) continue;
            if (C().situation == Situation::UniqueDuplicate && !out.empty() &&
                c.values[static_cast<size_t>(out.back() - 1)] == v)
                continue;
            out.push_back(r);
        }
        return out;
    }

    void makeTable()
    {
        ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", C().format.tableType, {"NUM;N;10;2"}));
        QDO_dBHandler t(file, false, true);
        if (tagged()) {
            const bool unique = C().situation == Situation::UniqueDuplicate;
            t.IndexOn(indexFile(C().format), C().format.compound ? "CTL" : "", "NUM",
                      C().situation == Situation::ForFalse ? "NUM > 0" : "", unique ? 0 : 1, 0);
            ASSERT_EQ(t.OpenIndexes(indexFile(C().format), "CTL"), 0);
        }
        const Content c = before();
        for (double v : c.values) {
            t.BlankRecord();
            t.FloatPutN(1, v);
            t.AppendRecord();
        }
        for (size_t i = 0; i < c.deleted.size(); ++i) {
            if (!c.deleted[i]) continue;
            t.GoRecord(static_cast<int>(i) + 1);
            t.Delete();
        }
    }

    void throughApi()
    {
        const Api &a = Lib().api;
        TessHandle h = a.InitDBFTable(file.c_str(), "", 1, 0);
        ASSERT_NE(h, nullptr);
        if (tagged()) {
            ASSERT_EQ(a.Index(h, indexFile(C().format).c_str(), "CTL"), 0);
        }
        a.SetUseDeleted(h, 0);
        a.Go(h, 2);
        ASSERT_EQ(a.GetRecNo(h), 2);
        switch (C().operation) {
        case Operation::Edit:
            a.Edit(h);
            EXPECT_EQ(a.GetRecNo(h), 2);
            EXPECT_EQ(a.FloatGetN(h, 1), before().values[1]);
            EXPECT_TRUE(a.FloatPutN(h, 1, newValue()));
            a.Post(h);
            break;
        case Operation::Cancel:
            // Refresh drops the change and reads the record again.
            a.Edit(h);
            EXPECT_TRUE(a.FloatPutN(h, 1, newValue()));
            a.Refresh(h);
            EXPECT_EQ(a.GetRecNo(h), 2);
            EXPECT_EQ(a.FloatGetN(h, 1), before().values[1]);
            break;
        case Operation::Delete: a.Delete(h); break;
        case Operation::Recall: a.Recall(h); break;
        }
        EXPECT_EQ(a.GetRecNo(h), 2);
        a.ReleaseDBFTable(h);
    }

    void throughHandler()
    {
        QDO_dBHandler t(file, false, true);
        if (tagged()) {
            ASSERT_EQ(t.OpenIndexes(indexFile(C().format), "CTL"), 0);
        }
        t.SetUseDeleted(false);
        t.GoRecord(2);
        ASSERT_EQ(t.RecNo(), 2);
        switch (C().operation) {
        case Operation::Edit:
            // What the table object's Edit does: read the record again,
            // lock it, change it, write it back.
            t.GoRecord(QDO_dBaseDBF::GoReread);
            EXPECT_EQ(t.RecNo(), 2);
            EXPECT_EQ(t.FloatGetN(1), before().values[1]);
            ASSERT_TRUE(t.LockRecord());
            t.FloatPutN(1, newValue());
            t.WriteRecord(t.RecNo());
            t.Release();
            break;
        case Operation::Cancel:
            t.FloatPutN(1, newValue());
            t.GoRecord(QDO_dBaseDBF::GoReread);
            EXPECT_EQ(t.FloatGetN(1), before().values[1]);
            break;
        case Operation::Delete: t.Delete(); break;
        case Operation::Recall: t.Recall(); break;
        }
        EXPECT_EQ(t.RecNo(), 2);
    }

    // The records and the tag's walk as a new reader finds them.
    void check()
    {
        QDO_dBHandler t(file, false, false);
        if (tagged()) {
            ASSERT_EQ(t.OpenIndexes(indexFile(C().format), "CTL"), 0);
        }
        Content seen;
        for (int r = 1; r <= t.RecordCount(); ++r) {
            t.GoRecord(r);
            seen.values.push_back(t.FloatGetN(1));
            seen.deleted.push_back(t.IsDeleted());
        }
        EXPECT_EQ(seen, after());
        t.SetUseDeleted(true);
        std::vector<int> walk;
        for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof() && !t.Bof();
             t.GoRecord(QDO_dBaseDBF::GoNext))
            walk.push_back(t.RecNo());
        EXPECT_EQ(walk, order(after()));
    }

    TempFolder dir;
    std::string file;
};

TEST_P(EditPositionTest, ActsOnTheRecordGoReached)
{
    makeTable();
    if (C().route == Route::Api)
        throughApi();
    else
        throughHandler();
    check();
}

std::vector<Case> allCases()
{
    std::vector<Case> out;
    for (const Format &f : {Cdx, Mdx, Ntx, Ndx})
        for (Situation s : {Situation::ForFalse, Situation::UniqueDuplicate, Situation::DeletedTag,
                            Situation::DeletedNoTag}) {
            if (s == Situation::ForFalse && !f.forTags) continue;
            for (Operation o :
                 {Operation::Edit, Operation::Cancel, Operation::Delete, Operation::Recall})
                for (Route r : {Route::Api, Route::Handler}) out.push_back({f, s, o, r});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditPositionTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case> &p) { return p.param.Name(); });

// 300 appends and 120 key changes through the exported functions while a
// FOR tag controls: every change lands on the record Go reached, and the
// tag holds exactly the records whose FOR is true, in key order, for our
// walk and for Perl's XBase and XBase::Index.
class KeyChangeRunTest : public ::testing::TestWithParam<Format> {
protected:
    void SetUp() override
    {
        QdUseEngineIndexFormats();
        ASSERT_TRUE(Lib().Loaded()) << dlerror();
    }
    TempFolder dir;
};

TEST_P(KeyChangeRunTest, EveryKeyStaysInStep)
{
    const Api &a = Lib().api;
    const Format &f = GetParam();
    const std::string file = dir.File("t.dbf");
    const std::string index = indexFile(f);
    ASSERT_EQ(a.CreateDBF(file.c_str(), "", static_cast<uint8_t>(f.tableType), "NUM;N;10;2"), 1);
    TessHandle h = a.InitDBFTable(file.c_str(), "", 1, 0);
    ASSERT_NE(h, nullptr);
    a.IndexOn(h, index.c_str(), f.compound ? "CTL" : "", "NUM", "NUM > 0", 1, 0);
    ASSERT_EQ(a.Index(h, index.c_str(), "CTL"), 0);

    // Distinct values, about half of them negative, so that the order of the
    // tag is the order of the values.
    constexpr int Appends = 300, Changes = 120;
    std::vector<double> pool;
    for (int i = 0; i < Appends + Changes; ++i) pool.push_back((i * 7 - 1400) / 4.0);
    std::mt19937 random(11);
    std::shuffle(pool.begin(), pool.end(), random);
    std::vector<double> model(pool.begin(), pool.begin() + Appends);
    for (double v : model) {
        a.Append(h);
        a.FloatPutN(h, 1, v);
        a.Post(h);
    }
    std::uniform_int_distribution<int> anyRecord(1, Appends);
    int elsewhere = 0;
    for (int i = 0; i < Changes; ++i) {
        const int r = anyRecord(random);
        const double v = pool[static_cast<size_t>(Appends + i)];
        a.Go(h, r);
        a.Edit(h);
        if (a.GetRecNo(h) != r) ++elsewhere;
        a.FloatPutN(h, 1, v);
        a.Post(h);
        model[static_cast<size_t>(r - 1)] = v;
    }
    EXPECT_EQ(elsewhere, 0) << "of " << Changes << " changes";

    std::vector<int> expected;
    for (int r = 1; r <= Appends; ++r)
        if (model[static_cast<size_t>(r - 1)] > 0) expected.push_back(r);
    std::sort(expected.begin(), expected.end(), [&](int x, int y) {
        return model[static_cast<size_t>(x - 1)] < model[static_cast<size_t>(y - 1)];
    });
    std::vector<double> values;
    for (int r = 1; r <= Appends; ++r) {
        a.Go(h, r);
        values.push_back(a.FloatGetN(h, 1));
    }
    EXPECT_EQ(values, model);
    std::vector<int> walk;
    for (a.First(h); !a.EOF_(h); a.Next(h)) walk.push_back(a.GetRecNo(h));
    EXPECT_EQ(walk, expected);
    a.ReleaseDBFTable(h);

    int code = 0;
    RunCommand("perl -MXBase -MXBase::Index -e 1 2>/dev/null", code);
    if (code != 0) GTEST_SKIP() << "Perl's XBase modules are not installed";
    const std::string table =
        RunCommand("perl -MXBase -e '$t = XBase->new($ARGV[0]) or die XBase->errstr; "
                   "for $i (0 .. $t->last_record) { ($d, $n) = $t->get_record($i, \"NUM\"); "
                   "printf \"%.2f\\n\", $n }' '" +
                       file + "' 2>&1",
                   code);
    ASSERT_EQ(code, 0) << table;
    std::ostringstream wanted;
    for (double v : model) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f\n", v);
        wanted << text;
    }
    EXPECT_EQ(table, wanted.str());
    // XBase::ntx refuses the signature of an NTX file with a FOR condition
    // (7); our walk above stands for it.
    if (std::string(f.extension) == ".ntx") return;
    const std::string ext = std::string(f.extension).substr(1);
    const std::string open = "XBase::" + ext + "->new($ARGV[0], type => \"C\"" +
                             (f.compound ? ", tag => \"CTL\"" : "") + ")";
    const std::string dump = RunCommand("perl -MXBase::Index -e '$i = " + open +
                                            " or die XBase::Index->errstr; $i->prepare_select; "
                                            "while (($k,$v)=$i->fetch){print \"$v\\n\"}' '" +
                                            dir.File(index) + "' 2>&1",
                                        code);
    ASSERT_EQ(code, 0) << dump;
    std::vector<int> peer;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) peer.push_back(std::stoi(line));
    EXPECT_EQ(peer, expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, KeyChangeRunTest, ::testing::Values(Cdx, Mdx, Ntx),
                         [](const ::testing::TestParamInfo<Format> &p) {
                             return std::string(p.param.name);
                         });

}  // namespace
