/*
 * Tests free helper functions: path slashes, layer name clean-up, deleting a layer's files, file
 * attribute tests, colour inversion, raised errors and splitting a vector into its parts. Every
 * file test works inside a QTemporaryDir, so the files it makes are removed with the directory
 * when the test ends. Touch makes the empty files the deletion and attribute tests need.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "framework/model/core/VyErrors.h"
#include "framework/model/system/VySystem.h"
#include "framework/model/core/VyVector.h"

namespace {
// Creates an empty file, or empties an existing one. ASSERT_TRUE inside a void helper leaves only
// the helper on failure, so the calling test goes on and fails at its own checks.
void Touch(const QString &name)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
}  // namespace

// An empty path stays empty; a path that already ends in a slash or a backslash gets no second
// one.
TEST(System, AddSlash)
{
    EXPECT_EQ(AddSlash(QString()), QString());
    EXPECT_EQ(AddSlash(QStringLiteral("/maps")), QStringLiteral("/maps/"));
    EXPECT_EQ(AddSlash(QStringLiteral("/maps/")), QStringLiteral("/maps/"));
    EXPECT_EQ(AddSlash(QStringLiteral("C:\\maps\\")), QStringLiteral("C:\\maps\\"));
}

struct NameCase {
    const char *in;
    const char *out;
};

// As the cases show, a name that starts with a digit, an underscore or a space gets an "A" in
// front, hyphens and spaces become underscores, Korean letters are kept, and the empty name stays
// empty.
TEST(System, MakeValidLayerName)
{
    const NameCase cases[] = {
        {"1st layer", "A1st_layer"}, {"_x", "A_x"}, {"a-b-c", "a_b_c"},
        {"제방 1", "제방_1"},        {"", ""},      {"ok_9", "ok_9"},
        {" lead", "A_lead"},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(MakeValidLayerName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Only the VD2, VX2, RX2, DBF and CDX files of the same base name go, whatever the case of name or
// extension; VM2, txt and files with another base name (STV0123, other) stay.
TEST(System, DeleteLayerFilesDeletesOnlyLayerExtensions)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    for (const char *n : {"STV012.VD2", "stv012.vx2", "STV012.RX2", "Stv012.dbf", "STV012.CDX",
                          "STV012.txt", "STV012.VM2", "STV0123.VD2", "other.VD2"})
        Touch(d + QLatin1Char('/') + QLatin1String(n));
    EXPECT_TRUE(DeleteLayerFiles(d + QStringLiteral("/STV012.VD2")));
    QStringList left = QDir(d).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("STV012.VM2"), QStringLiteral("STV012.txt"),
                                 QStringLiteral("STV0123.VD2"), QStringLiteral("other.VD2")}));
}

TEST(System, DeleteLayerFilesReportsAFailedDeletion)
{
    QTemporaryDir tmp;
    // A folder named like a layer file cannot be deleted as a file.
    QDir(tmp.path()).mkpath(QStringLiteral("M.DBF/inner"));
    Touch(tmp.path() + QStringLiteral("/M.VD2"));
    EXPECT_FALSE(DeleteLayerFiles(tmp.path() + QStringLiteral("/M.VD2")));
    EXPECT_TRUE(QDir(tmp.path() + QStringLiteral("/M.DBF")).exists());

    // Root ignores folder permissions, so the locked-folder half of the test can only fail for
    // root and is skipped.
    if (geteuid() == 0) GTEST_SKIP() << "root deletes regardless of permissions";
    const QString sub = tmp.path() + QStringLiteral("/locked");
    QDir().mkdir(sub);
    Touch(sub + QStringLiteral("/L.VD2"));
    // Without write permission on the folder its entries cannot be unlinked. Permission is given
    // back before the check so that QTemporaryDir can remove the folder afterwards.
    chmod(QFile::encodeName(sub).constData(), 0500);  // the folder refuses deletions
    EXPECT_FALSE(DeleteLayerFiles(sub + QStringLiteral("/L.VD2")));
    chmod(QFile::encodeName(sub).constData(), 0700);
    EXPECT_TRUE(QFile::exists(sub + QStringLiteral("/L.VD2")));
}

TEST(System, FileAttributes)
{
    QTemporaryDir tmp;
    const QString f = tmp.path() + QStringLiteral("/.hidden");
    Touch(f);
    // A leading dot counts as hidden. Asking for hidden together with directory fails for a plain
    // file, so every requested bit must hold, and an empty mask holds even for a missing path.
    EXPECT_TRUE(HasFileAttribute(f, faHidden));
    EXPECT_FALSE(HasFileAttribute(f, faHidden | faDirectory));
    EXPECT_TRUE(HasFileAttribute(tmp.path(), faDirectory));
    EXPECT_TRUE(HasFileAttribute(tmp.path() + QStringLiteral("/none"), 0));
    EXPECT_FALSE(HasFileAttribute(tmp.path() + QStringLiteral("/none"), faHidden));
}

TEST(System, ColoursErrorsAndParts)
{
    // The low 24 bits are flipped: 0xFF8000 becomes 0x007FFF.
    EXPECT_EQ(InvertColor(0x00FF8000), 0x00007FFF);
    try {
        RaiseGISError(QStringLiteral("레이어 없음"));
        FAIL();
    } catch (const EVyGISError &e) {
        // what() returns the message as UTF-8, so the Korean text comes back intact through
        // fromStdString.
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("레이어 없음"));
    }
    TVyVector v;
    for (int i = 0; i < 5; ++i) v.AddPoint({double(i), 0});
    // Parts start at indices 0 and 2 of five points, so the first part has points 0 and 1 and the
    // second starts at (2, 0).
    v.Parts().Add(0);
    v.Parts().Add(2);
    auto parts = SplitVectorParts(v);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->Count(), 2);
    EXPECT_EQ((*parts[1])[0], (TVyPoint{2, 0}));
    EXPECT_TRUE(SplitVectorParts(TVyVector()).empty());
}
