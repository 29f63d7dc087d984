// Opening compound indexes through libtessdb10.so whose tags name fields the
// table lacks: Index answers non-zero and names the tag, and appends and
// edits afterwards leave the index file as it was. A Visual FoxPro table
// answers to the long field names its database container lists, so a long
// name whose first 10 characters name another field keys the right field
// (checked with Perl's XBase::Index).
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"
#include "tablelib/tests/support/TessDbRawLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Fox = std::string(USTRAVI_SOURCE_DIR) + "/tablelib/tests/data/foxprodb/";

class ApiIndexTagsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        a = TessDbRawLibrary();
        ASSERT_NE(a, nullptr) << dlerror();
    }
    void TearDown() override
    {
        if (a && h) a->ReleaseDBFTable(h);
    }

    // Copies the VFP types table and its index, with or without the
    // database container, and opens the table.
    void openTypes(bool withContainer)
    {
        dir->Copy(Fox + "types.dbf", "types.dbf");
        dir->Copy(Fox + "types.CDX", "types.CDX");
        if (withContainer) {
            dir->Copy(Fox + "FOXPRO-DB-TEST.DBC", "FOXPRO-DB-TEST.DBC");
            dir->Copy(Fox + "FOXPRO-DB-TEST.DCT", "FOXPRO-DB-TEST.DCT");
        }
        h = a->InitDBFTable(dir->File("types.dbf").c_str(), "", 1, 0);
        ASSERT_NE(h, nullptr) << a->ErrorText(nullptr);
    }

    // A FoxPro table whose index has tags on BOGUS and NAME, after which
    // the field BOGUS became OTHER.
    void openRenamed()
    {
        const std::string table = dir->File("a.dbf");
        ASSERT_EQ(a->CreateDBF(table.c_str(), "", 3, "BOGUS;C;10;0\\NAME;C;10;0"), 1);
        h = a->InitDBFTable(table.c_str(), "", 1, 0);
        ASSERT_NE(h, nullptr);
        for (const char *name : {"one", "two", "three"}) {
            a->Append(h);
            a->FieldPut(h, "BOGUS", name);
            a->FieldPut(h, "NAME", name);
            a->Post(h);
        }
        a->IndexOn(h, "a.cdx", "B", "UPPER(BOGUS)", "", 1, 0);
        a->IndexOn(h, "a.cdx", "N", "NAME", "", 1, 0);
        ASSERT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
        a->ReleaseDBFTable(h);
        std::string bytes = dir->ReadBytes("a.dbf");
        const size_t at = bytes.find("BOGUS");
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, 5, "OTHER");
        dir->WriteBytes("a.dbf", bytes);
        h = a->InitDBFTable(table.c_str(), "", 1, 0);
        ASSERT_NE(h, nullptr);
    }

    // Keys and records of a character tag as Perl's XBase::Index reads them.
    std::vector<std::pair<std::string, int>> perlWalk(const std::string &file,
                                                      const std::string &tag)
    {
        int code = 0;
        const std::string dump = RunCommand(
            "perl -MXBase::Index -e '$i = XBase::cdx->new($ARGV[0], type => \"C\", tag => "
            "$ARGV[1]) or die XBase::Index->errstr; $i->prepare_select; "
            "while (($k,$v)=$i->fetch){$k =~ s/ +$//; print \"$k\\t$v\\n\"}' '" +
                file + "' " + tag + " 2>&1",
            code);
        EXPECT_EQ(code, 0) << dump;
        std::vector<std::pair<std::string, int>> out;
        std::istringstream in(dump);
        for (std::string line; std::getline(in, line);) {
            const size_t tab = line.find('\t');
            if (tab != std::string::npos)
                out.emplace_back(line.substr(0, tab), std::stoi(line.substr(tab + 1)));
        }
        return out;
    }

    const TessDbRawApi *a = nullptr;
    TessHandle h = nullptr;
    std::unique_ptr<TempFolder> dir = std::make_unique<TempFolder>();
};

struct Unevaluable {
    const char *title;
    std::function<void(ApiIndexTagsTest &)> open;
    const char *index, *tag, *failingTag, *missingName;
    const char *field;  // a field that appends and edits change
};

TEST_F(ApiIndexTagsTest, ATagThatCannotBeEvaluatedIsNamedAndGetsNoKeys)
{
    const Unevaluable cases[] = {
        {"a field renamed since the index was made", [](ApiIndexTagsTest &t) { t.openRenamed(); },
         "a.cdx", "N", "B", "BOGUS", "NAME"},
        // CONTACT_TY and CONTACT_T2 both begin like contact_type_id: without
        // the container it is not known which one it names.
        {"a long field name without its database container",
         [](ApiIndexTagsTest &t) { t.openTypes(false); }, "types.CDX", "TYPE_ID", "TYPE_ID",
         "contact_type_id", "CONTACT_T2"},
    };
    for (const Unevaluable &c : cases) {
        SCOPED_TRACE(c.title);
        dir = std::make_unique<TempFolder>();
        c.open(*this);
        if (HasFatalFailure()) return;
        const std::string before = dir->ReadBytes(c.index);
        EXPECT_NE(a->Index(h, c.index, c.tag), 0);
        EXPECT_EQ(a->ErrorKind(h), 3);
        EXPECT_EQ(a->ErrorText(h),
                  "Index tag " + std::string(c.failingTag) + " of " + dir->File(c.index) +
                      " cannot be evaluated: There is no function for " + c.missingName);
        // No key is written for the tag (nor for the file's other tags).
        a->Append(h);
        a->FieldPut(h, c.field, "new");
        a->Post(h);
        a->Go(h, 1);
        a->Edit(h);
        a->FieldPut(h, c.field, "edited");
        a->Post(h);
        EXPECT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
        EXPECT_EQ(dir->ReadBytes(c.index), before);
        a->ReleaseDBFTable(h);
        h = nullptr;
    }
}

TEST_F(ApiIndexTagsTest, LongFieldNamesFromTheDatabaseContainerKeyTheirOwnFields)
{
    openTypes(true);
    // FoxPro's own tag: contact_type_id is CONTACT_TY.
    ASSERT_EQ(a->Index(h, "types.CDX", "TYPE_ID"), 0) << a->ErrorText(h);
    // contact_type is CONTACT_T2, not the field its first 10 characters name.
    a->IndexOn(h, "types.CDX", "TYPENAME", "contact_type", "", 1, 0);
    ASSERT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
    ASSERT_EQ(a->Index(h, "types.CDX", "TYPENAME"), 0) << a->ErrorText(h);
    a->Append(h);
    a->IntegerPut(h, "CONTACT_TY", 3);
    a->FieldPut(h, "CONTACT_T2", "Agent");
    a->Post(h);
    ASSERT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
    std::vector<int> order;
    for (a->First(h); !a->EOF_(h); a->Next(h)) order.push_back(a->GetRecNo(h));
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(a->Find(h, "Seller", 1, 0), 1);
    EXPECT_EQ(a->GetRecNo(h), 2);
    a->ReleaseDBFTable(h);
    h = nullptr;
    EXPECT_EQ(
        perlWalk(dir->File("types.CDX"), "TYPENAME"),
        (std::vector<std::pair<std::string, int>>{{"Agent", 3}, {"Buyer", 1}, {"Seller", 2}}));
}

}  // namespace
