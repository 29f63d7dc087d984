/*
 * Tests the memo files behind dBase III, dBase IV and FoxPro tables. Each test builds a fresh
 * table through MemoTable and stores texts with appendWithMemo or editMemo. It then checks the
 * block numbers each memo lands in, the memo file's size and raw bytes, and what is read back.
 * Block reuse is followed through saving, posting and cancelling an edit. Damaged memo files,
 * binary memos, enciphered memos and renaming are tested as well.
 */
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/dbf/QDO_dBaseFld.h"
#include "tablelib/memo/QDobjMemo.h"
#include "tablelib/memo/QDobjMemo4.h"
#include "tablelib/core/QdCipher.h"
#include "support/DbfTestUtil.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Chooses the builder class and the memo file extension used by MemoTable.
enum class Kind { dBase3, dBase4, Fox };

// Holds a temporary folder with an empty table of one kind, which has a numeric ID field and a
// memo NOTE field. It also keeps the paths of the table and of its memo file. The folder lives as
// long as the MemoTable, so each test gets separate files.
struct MemoTable {
    TempFolder dir;
    std::string path;
    std::string memoPath;

    explicit MemoTable(Kind kind)
    {
        // Only one of the three assignments below matches the kind. The dBase IV and FoxPro
        // builders are stored through the QDO_DBFBuild pointer.
        std::unique_ptr<QDO_DBFBuild> b;
        if (kind == Kind::dBase3) b = std::make_unique<QDO_DBFBuild>(dir.File("m.dbf"));
        if (kind == Kind::dBase4) b = std::make_unique<QDO_DB4Build>(dir.File("m.dbf"));
        if (kind == Kind::Fox) b = std::make_unique<QDO_DBFoxBuild>(dir.File("m.dbf"));
        b->AddField("ID", 'N', 4, 0);
        b->AddField("NOTE", 'M', 10, 0);
        b->Write();
        // The path is taken from the builder, not from the name passed in, so tests open whatever
        // file the builder actually wrote.
        path = b->FileName();
        // FoxPro memos go to .fpt and both dBase kinds to .dbt. The builder gets no memo name, so
        // this path only records where the tests expect the memo file to be.
        memoPath = dir.File(kind == Kind::Fox ? "m.fpt" : "m.dbt");
    }
    // Reads the size from disk, so it reflects only bytes already written to the file.
    uint64_t MemoSize() const { return std::filesystem::file_size(memoPath); }
};

// Appends one record holding the memo text; returns its block.
uint32_t appendWithMemo(QDO_dBaseFld &t, const std::string &text, int id)
{
    // The memo is saved while the blank record is being built, before AppendRecord, so the block
    // returned is the one whose number the new record's NOTE field will hold.
    t.BlankRecord();
    t.FloatPut("ID", id);
    auto size = static_cast<uint32_t>(text.size());
    const uint32_t block = t.MemoSave("NOTE", text.data(), size);
    t.AppendRecord();
    return block;
}

// Changes record recno's memo through StringPut. It then either writes the record or cancels, and
// returns the text read back after moving to recno again. The tests use this to see whether a
// cancelled save leaves the old text in place.
std::string editMemo(QDO_dBaseFld &t, int recno, const std::string &text, bool post)
{
    t.GoRecord(recno);
    t.StringPut("NOTE", text);
    if (post)
        t.WriteRecord(recno);
    else
        t.GoRecord(QDO_dBaseDBF::GoReread);  // cancel: the record is read again
    t.GoRecord(recno);
    return t.StringGet("NOTE");
}

// dBase III memos use 512-byte blocks, and each text is followed by two 1Ah bytes. An empty memo
// file is 513 bytes here, and the first memo lands at block 1.
TEST(Memo3, BlockCountsAndTerminator)
{
    MemoTable m(Kind::dBase3);
    QDO_dBaseFld t(m.path, true, true);
    EXPECT_EQ(m.MemoSize(), 513u);
    EXPECT_EQ(appendWithMemo(t, std::string(510, 'a'), 1), 1u);
    EXPECT_EQ(m.MemoSize(), 1024u);  // one block: 510 bytes and two 1Ah
    EXPECT_EQ(appendWithMemo(t, std::string(511, 'b'), 2), 2u);
    // 511 bytes plus the two terminators make 513, which is one more than a block holds. So the
    // "b" memo takes blocks 2 and 3, and "c" starts at block 4.
    EXPECT_EQ(appendWithMemo(t, "c", 3), 4u);  // 511 bytes took two blocks
    t.GoRecord(2);
    EXPECT_EQ(t.MemoSize("NOTE"), 511u);
    EXPECT_EQ(t.StringGet("NOTE"), std::string(511, 'b'));
    const std::string bytes = m.dir.ReadBytes("m.dbt");
    EXPECT_EQ(bytes.substr(512 + 510, 2), "\x1a\x1a");
    // Blocks 1, 2–3 and 4 are in use, so the header's first byte gives 5 as the next block to hand
    // out.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 5);  // next free block
}

TEST(Memo3, RewriteInPlaceWhenItFits)
{
    // 700 bytes and the terminators need two blocks. "short" fits into them, so the file keeps its
    // size and the field still names block 1. 2000 bytes do not fit and make the file grow.
    MemoTable m(Kind::dBase3);
    QDO_dBaseFld t(m.path, true, true);
    appendWithMemo(t, std::string(700, 'x'), 1);
    const uint64_t size = m.MemoSize();
    EXPECT_EQ(editMemo(t, 1, "short", true), "short");
    EXPECT_EQ(m.MemoSize(), size);
    EXPECT_EQ(t.FieldGet("NOTE"), "         1");
    EXPECT_EQ(editMemo(t, 1, std::string(2000, 'y'), true), std::string(2000, 'y'));
    EXPECT_GT(m.MemoSize(), size);
}

TEST(MemoFiles, EditThenCancelRestoresInPlaceRewrites)
{
    // Runs once for dBase III and once for FoxPro. Each pass gets its own MemoTable and therefore
    // its own folder.
    for (Kind kind : {Kind::dBase3, Kind::Fox}) {
        MemoTable m(kind);
        QDO_dBaseFld t(m.path, true, true);
        appendWithMemo(t, std::string(700, 'o'), 1);
        appendWithMemo(t, "neighbour", 2);
        const std::string before = m.dir.ReadBytes(std::filesystem::path(m.memoPath).filename());
        // Two saves (the first in place, the second too long for it), then cancel.
        t.GoRecord(1);
        t.StringPut("NOTE", "short");
        t.StringPut("NOTE", std::string(3000, 'L'));
        // GoReread cancels the edit. The first save had overwritten the 700-byte memo in place, so
        // cancelling has to put those bytes back as well as restore the field's block number.
        t.GoRecord(QDO_dBaseDBF::GoReread);
        EXPECT_EQ(t.StringGet("NOTE"), std::string(700, 'o'));
        t.GoRecord(2);
        EXPECT_EQ(t.StringGet("NOTE"), "neighbour");
        const std::string after = m.dir.ReadBytes(std::filesystem::path(m.memoPath).filename());
        // Past the file header (its next free block moved) the old bytes are back.
        EXPECT_EQ(after.substr(512, before.size() - 512), before.substr(512));
        // Posting keeps the new text.
        EXPECT_EQ(editMemo(t, 1, "posted", true), "posted");
        t.GoRecord(2);
        EXPECT_EQ(t.StringGet("NOTE"), "neighbour");
    }
}

TEST(Memo3, LongMemosAndMissingTerminator)
{
    MemoTable m(Kind::dBase3);
    {
        QDO_dBaseFld t(m.path, true, true);
        // 70000 bytes span many blocks. The 'Q' placed every 1000 bytes makes a shifted or
        // repeated block show up in the comparison.
        std::string big(70000, 'z');
        for (size_t i = 0; i < big.size(); i += 1000) big[i] = 'Q';
        appendWithMemo(t, big, 1);
        t.GoRecord(1);
        EXPECT_EQ(t.StringGet("NOTE"), big);
    }
    // A memo whose terminator is missing ends with the file.
    std::string bytes = m.dir.ReadBytes("m.dbt");
    // Cutting the file to 512 + 600 bytes leaves 600 bytes of the memo at block 1 and no
    // terminator. The memo's length is then taken up to the end of the file.
    bytes.resize(512 + 600);
    m.dir.WriteBytes("m.dbt", bytes);
    QDO_dBaseFld t(m.path, true, false);
    t.GoRecord(1);
    EXPECT_EQ(t.MemoSize("NOTE"), 600u);
}

TEST(Memo3, PartialReadsAndBlockZero)
{
    MemoTable m(Kind::dBase3);
    QDO_dBaseFld t(m.path, true, true);
    appendWithMemo(t, std::string(100, 'k'), 1);
    t.GoRecord(1);
    char buf[200] = {};
    uint32_t size = 10;
    // Field 2 is NOTE, and the size passed in caps the read at 10 bytes, which is also the size
    // reported back.
    EXPECT_TRUE(t.MemoLoadN(2, buf, size));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::string(buf, 10), std::string(10, 'k'));
    EXPECT_FALSE(t.MemoLoadN(1, buf, size));  // not a memo field
    appendWithMemo(t, "", 2);
    t.GoRecord(2);
    buf[0] = 'x';
    size = 50;
    t.MemoLoad("NOTE", buf, size);
    // An empty memo reads back with size 0, and the buffer's first byte is set to '\0' even though
    // it held 'x' before.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(buf[0], '\0');
    // An empty memo is a blank field, as dBase and FoxPro store it.
    EXPECT_EQ(t.FieldGet("NOTE"), std::string(10, ' '));
}

// In dBase IV a shorter text is not written in place. The blocks it leaves go onto a free chain
// whose head FreeChainHead reports, and later saves take blocks from there.
TEST(Memo4, ShorterRewriteReusesItsBlocksAfterPosting)
{
    MemoTable m(Kind::dBase4);
    QDO_dBaseFld t(m.path, true, true);
    EXPECT_EQ(appendWithMemo(t, std::string(1500, 'a'), 1), 1u);  // blocks 1-3
    EXPECT_EQ(appendWithMemo(t, "second", 2), 4u);
    const uint64_t size = m.MemoSize();
    EXPECT_EQ(size, 5u * 512);
    // The shorter text goes to new blocks; the old ones are released when
    // the record is written and serve the next memo.
    EXPECT_EQ(editMemo(t, 1, "short", true), "short");
    auto *memo = dynamic_cast<QDobjMemo4 *>(t.MemoFile());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->FreeChainHead(), 1u);
    EXPECT_EQ(editMemo(t, 1, "shorter", true), "shorter");
    EXPECT_EQ(t.FieldGet("NOTE"), "         1");  // its own first block again
    // "short" went to the new block 5, so the file grew from 5 to 6 blocks. "shorter" then reused
    // block 1, taken from the free chain.
    EXPECT_EQ(m.MemoSize(), 6u * 512);
    // Repeated edits no longer grow the file.
    for (int i = 0; i < 5; ++i) editMemo(t, 1, "edit " + std::to_string(i), true);
    EXPECT_EQ(m.MemoSize(), 6u * 512);
    t.GoRecord(2);
    EXPECT_EQ(t.StringGet("NOTE"), "second");
}

TEST(Memo4, LongerRewriteGrowsTheFile)
{
    // "one block" sits in block 1 and "next" in block 2. The 1200-byte text takes blocks 3 to 5,
    // which makes 6 blocks counting the header. Block 1 is freed and reused by the next memo that
    // fits.
    MemoTable m(Kind::dBase4);
    QDO_dBaseFld t(m.path, true, true);
    appendWithMemo(t, "one block", 1);
    appendWithMemo(t, "next", 2);
    EXPECT_EQ(editMemo(t, 1, std::string(1200, 'L'), true), std::string(1200, 'L'));
    EXPECT_EQ(t.FieldGet("NOTE"), "         3");  // at the end of the file
    EXPECT_EQ(m.MemoSize(), 6u * 512);
    auto *memo = dynamic_cast<QDobjMemo4 *>(t.MemoFile());
    EXPECT_EQ(memo->FreeChainHead(), 1u);  // the old block is free
    EXPECT_EQ(appendWithMemo(t, "fits the freed block", 3), 1u);
}

TEST(Memo4, EditThenCancelKeepsEveryMemo)
{
    MemoTable m(Kind::dBase4);
    QDO_dBaseFld t(m.path, true, true);
    appendWithMemo(t, "first memo", 1);
    appendWithMemo(t, "second memo", 2);
    const std::string before = m.dir.ReadBytes("m.dbt");
    // Neither cancelled save may free or reuse blocks that record 1 still points to, or "third
    // memo" could overwrite a live memo.
    EXPECT_EQ(editMemo(t, 1, "changed but cancelled", false), "first memo");
    EXPECT_EQ(editMemo(t, 1, std::string(3000, 'c'), false), "first memo");
    // A new memo written after the cancel cannot land on a live memo.
    appendWithMemo(t, "third memo", 3);
    for (const auto &[recno, text] :
         {std::pair{1, "first memo"}, std::pair{2, "second memo"}, std::pair{3, "third memo"}}) {
        t.GoRecord(recno);
        EXPECT_EQ(t.StringGet("NOTE"), text);
    }
    // Blocks 1 and 2 are byte for byte unchanged after both cancels and the new append.
    EXPECT_EQ(before.substr(512, 1024), m.dir.ReadBytes("m.dbt").substr(512, 1024));
}

TEST(Memo4, TwoSavesBeforePostingKeepOnlyTheLast)
{
    MemoTable m(Kind::dBase4);
    QDO_dBaseFld t(m.path, true, true);
    appendWithMemo(t, "original", 1);
    t.GoRecord(1);
    // "original" is in block 1, "draft one" goes to block 2 and "draft two" to block 3. Writing
    // the record frees blocks 1 and 2, so the next appends get 1 and 2, and then 4 once the chain
    // is used up.
    t.StringPut("NOTE", "draft one");
    t.StringPut("NOTE", "draft two");
    t.WriteRecord(1);
    t.GoRecord(1);
    EXPECT_EQ(t.StringGet("NOTE"), "draft two");
    // Both the original and the first draft went back to the chain.
    EXPECT_EQ(appendWithMemo(t, "a", 2), 1u);
    EXPECT_EQ(appendWithMemo(t, "b", 3), 2u);
    EXPECT_EQ(appendWithMemo(t, "c", 4), 4u);
}

TEST(Memo4, FailedWriteReleasesTheLock)
{
    MemoTable m(Kind::dBase4);
    {
        QDO_dBaseFld t(m.path, true, true);
        appendWithMemo(t, "x", 1);
    }
    // A free chain that loops on itself.
    std::string bytes = m.dir.ReadBytes("m.dbt");
    // These bytes give the header and block 1 the looped free chain described above.
    bytes[0] = 1;
    bytes[512] = 1;
    bytes[512 + 1] = bytes[512 + 2] = bytes[512 + 3] = 0;
    bytes[512 + 4] = bytes[512 + 5] = bytes[512 + 6] = bytes[512 + 7] = 0;
    m.dir.WriteBytes("m.dbt", bytes);
    QDO_dBaseFld t(m.path, true, true);
    t.GoRecord(1);
    // The save fails with the bad-memo error. LockCount and the lock taken through a separate
    // QDO_DiskFile then show that the failure left no lock held on the memo file.
    EXPECT_EQ(ErrorOf([&] { t.StringPut("NOTE", "new"); }), "Memo record is bad in " + m.memoPath);
    EXPECT_EQ(t.MemoFile()->LockCount(), 0);
    QDO_DiskFile other(m.memoPath, true, true);
    other.Open();
    EXPECT_TRUE(other.LockRegion(0x7FFFFFFD, 1));
}

TEST(MemoFox, BlockCountsAndBadHeader)
{
    // FoxPro blocks are 64 bytes and memos start at block 8, which is byte 512. 56 bytes fill one
    // block, while 57 take blocks 9 and 10, so "h" lands at 11 and the file is 12 blocks long.
    MemoTable m(Kind::Fox);
    QDO_dBaseFld t(m.path, true, true);
    EXPECT_EQ(appendWithMemo(t, std::string(56, 'f'), 1), 8u);
    EXPECT_EQ(appendWithMemo(t, std::string(57, 'g'), 2), 9u);
    EXPECT_EQ(appendWithMemo(t, "h", 3), 11u);
    EXPECT_EQ(m.MemoSize(), 12u * 64);
    t.GoRecord(2);
    EXPECT_EQ(t.StringGet("NOTE"), std::string(57, 'g'));
    std::string bytes = m.dir.ReadBytes("m.fpt");
    EXPECT_EQ(bytes.substr(8 * 64, 8), std::string("\0\0\0\1\0\0\0\x38", 8));
    // Changing one byte of the first memo's block header makes reading it fail with the bad-memo
    // error.
    bytes[8 * 64 + 3] = 2;
    m.dir.WriteBytes("m.fpt", bytes);
    QDO_dBaseFld again(m.path, true, false);
    again.GoRecord(1);
    EXPECT_EQ(ErrorOf([&] { again.StringGet("NOTE"); }), "Memo record is bad in " + m.memoPath);
}

TEST(MemoFox, BinaryMemosInVersion30)
{
    TempFolder dir;
    // A version 30h table is built by hand with no records. Its memo header is written byte by
    // byte, and the first memo block handed out is 8.
    std::string table =
        MakeTableBytes(0x30, {{"ID", 'I', 4, 0}, {"DATA", 'M', 4, 0}, {"PIC", 'G', 4, 0}}, {});
    table[28] = 2;  // has a memo file
    dir.WriteBytes("BIN.DBF", table);
    std::string memo(512, '\0');
    memo[3] = 8;
    memo[7] = 64;
    dir.WriteBytes("BIN.FPT", memo);
    const std::string payload("\0\x1a\xff binary\0\x1a", 12);
    {
        // The files were written under upper-case names, and the test opens the table by a
        // lower-case spelling.
        QDO_dBaseFld t(dir.File("bin.dbf"), true, true);
        ASSERT_TRUE(t.HasMemo());
        t.BlankRecord();
        auto size = static_cast<uint32_t>(payload.size());
        // The payload holds NUL and 1Ah bytes, so in this table type it must be stored by its
        // length rather than ended by a terminator.
        EXPECT_EQ(t.MemoSaveN(2, payload.data(), size), 8u);
        size = 3;
        t.MemoSave("PIC", "abc", size);
        t.AppendRecord();
    }
    QDO_dBaseFld t(dir.File("BIN.DBF"), true, false);
    t.GoRecord(1);
    // In this 4-byte memo field the block number 8 is stored as a binary little-endian integer,
    // not as digits.
    EXPECT_EQ(t.FieldGetN(2), std::string("\x08\0\0\0", 4));
    EXPECT_EQ(t.MemoGetN(2), payload);
    EXPECT_EQ(t.MemoSizeN(3), 3u);
}

TEST(Memo3, EncipheredMemosCarryALengthPrefix)
{
    MemoTable m(Kind::dBase3);
    // Encipher the new empty table by hand: flag and descriptors.
    std::string bytes = m.dir.ReadBytes("m.dbf");
    ASSERT_GT(bytes.size(), 40u);
    bytes[15] = 1;
    // The header length is read as a little-endian 16-bit value from bytes 8 and 9.
    const int headerLength =
        static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
    // Enciphers in place from byte 32 for headerLength − 33 bytes. This leaves the first 32 bytes
    // and the header's last byte untouched.
    QdCipher("pw", bytes.data() + 32, bytes.data() + 32, static_cast<size_t>(headerLength - 33),
             true);
    m.dir.WriteBytes("m.dbf", bytes);
    const std::string text = "secret\x1a text with a terminator byte";
    {
        QDO_dBaseFld t(m.path, true, true, "pw");
        appendWithMemo(t, text, 1);
    }
    const std::string memo = m.dir.ReadBytes("m.dbt");
    // The stored text is preceded by its length: 35 bytes including the 1Ah, written
    // little-endian. This lets the 1Ah inside the text survive being read back.
    EXPECT_EQ(memo.substr(512, 4), std::string("\x23\0\0\0", 4));
    EXPECT_EQ(memo.find("secret"), std::string::npos);
    QDO_dBaseFld t(m.path, true, false, "pw");
    t.GoRecord(1);
    EXPECT_EQ(t.StringGet("NOTE"), text);
}

TEST(MemoFiles, RenameCarriesTheMemoAlong)
{
    MemoTable m(Kind::dBase4);
    QDO_dBaseFld t(m.path, false, true);
    appendWithMemo(t, "travels", 1);
    // Renaming the table also renames the memo file, and the new name appears in the memo header
    // at offset 8.
    t.Rename(m.dir.File("other.dbf"));
    EXPECT_TRUE(std::filesystem::exists(m.dir.File("other.dbt")));
    EXPECT_EQ(m.dir.ReadBytes("other.dbt").substr(8, 5), std::string("other"));
    t.GoRecord(1);
    EXPECT_EQ(t.StringGet("NOTE"), "travels");
}

}  // namespace
