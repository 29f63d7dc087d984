/*
 * Tests ResolveStoredPath, which maps a stored Windows-style path, relative or absolute, onto the
 * matching entries under a base folder whatever their letter case. It also tests ConfinePath and
 * ResolveConfinedPath, which refuse any result that leaves the folder, a symbolic link leading out
 * included. The fixture builds River with Layers/STV012.VD2 and CadData/횡단도/Sec01.dxf in a fresh
 * temporary folder for each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "framework/model/core/VyErrors.h"
#include "framework/model/system/VyPathResolver.h"

namespace {

// Creates an empty file. A failed ASSERT here returns only from Touch, not from the test that
// called it.
void Touch(const QString &name)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
}

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // canonicalFilePath resolves symbolic links and "." and ".." in the temporary path, so the
        // expected strings built from root are already in that form.
        root = QFileInfo(tmp.path()).canonicalFilePath();
        QDir(root).mkpath(QStringLiteral("River/CadData/횡단도"));
        QDir(root).mkpath(QStringLiteral("River/Layers"));
        Touch(root + QStringLiteral("/River/Layers/STV012.VD2"));
        Touch(root + QStringLiteral("/River/CadData/횡단도/Sec01.dxf"));
    }
    QTemporaryDir tmp;
    QString root;
};

}  // namespace

TEST_F(PathsTest, RelativeStoredPathMatchesAnyLetterCase)
{
    const QString map = root + QStringLiteral("/River");
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("layers\\stv012.vd2"), map),
              map + QStringLiteral("/Layers/STV012.VD2"));
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("CADDATA\\횡단도\\SEC01.DXF"), map),
              map + QStringLiteral("/CadData/횡단도/Sec01.dxf"));
    // A file still to be created keeps the stored spelling of what is missing.
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("LAYERS\\New.VD2"), map),
              map + QStringLiteral("/Layers/New.VD2"));
    // The "." and the "Layers\.." steps collapse away before the case-insensitive match.
    EXPECT_EQ(ResolveStoredPath(QStringLiteral(".\\Layers\\..\\layers\\STV012.vd2"), map),
              map + QStringLiteral("/Layers/STV012.VD2"));
}

TEST_F(PathsTest, WindowsAbsolutePathFallsBackToItsTailUnderTheBase)
{
    const QString map = root + QStringLiteral("/River");
    // The drive path does not exist here, yet the result is the existing file under map, found
    // despite the different letter case.
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("D:\\Work\\RIVER\\Layers\\Stv012.Vd2"), map),
              map + QStringLiteral("/Layers/STV012.VD2"));
    // A Linux absolute path that exists stays as it is.
    EXPECT_EQ(ResolveStoredPath(map + QStringLiteral("/Layers/STV012.VD2"),
                                QStringLiteral("/nonexistent")),
              map + QStringLiteral("/Layers/STV012.VD2"));
}

TEST_F(PathsTest, ConfinementRefusesPathsThatLeaveTheFolder)
{
    const QString map = root + QStringLiteral("/River");
    EXPECT_TRUE(ConfinePath(map + QStringLiteral("/Layers/STV012.VD2"), map).has_value());
    // A file that does not exist yet is accepted when its folder exists; a missing folder is
    // refused.
    EXPECT_TRUE(ConfinePath(map + QStringLiteral("/Layers/new.VD2"), map).has_value());
    EXPECT_FALSE(ConfinePath(map + QStringLiteral("/../outside.txt"), map).has_value());
    EXPECT_FALSE(ConfinePath(QStringLiteral("/etc/passwd"), map).has_value());
    EXPECT_FALSE(ConfinePath(root + QStringLiteral("/RiverX/a"), map)
                     .has_value());  // a sibling with the prefix
    EXPECT_FALSE(ConfinePath(map + QStringLiteral("/missing/dir/a"), map).has_value());

    // A symbolic link inside the folder that points outside is refused.
    Touch(root + QStringLiteral("/secret.txt"));
    ASSERT_TRUE(
        QFile::link(root + QStringLiteral("/secret.txt"), map + QStringLiteral("/link.txt")));
    // The link sits inside map, but its target lies outside, so it is refused.
    EXPECT_FALSE(ConfinePath(map + QStringLiteral("/link.txt"), map).has_value());

    EXPECT_EQ(ResolveConfinedPath(QStringLiteral("layers\\STV012.vd2"), map),
              map + QStringLiteral("/Layers/STV012.VD2"));
    // Any stored path that climbs above map throws EVyError, including one that first steps into
    // Layers.
    EXPECT_THROW(ResolveConfinedPath(QStringLiteral("..\\secret.txt"), map), EVyError);
    EXPECT_THROW(ResolveConfinedPath(QStringLiteral("Layers\\..\\..\\secret.txt"), map), EVyError);
}
