/*
 * Checks the private temporary folder and name generation: the folder exists with owner-only 0700
 * permissions and is the same on every call. Each generated name is distinct, begins with its
 * prefix, lies in that folder and already exists on disk. Naming inside a missing folder returns
 * an empty string.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "framework/model/system/VyTempFiles.h"

TEST(TempFiles, PrivateFolderAndUniqueNames)
{
    const QString folder = PrivateTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(PrivateTempFolder(), folder);

    const QString a = TempFileName(QStringLiteral("~UN"));
    const QString b = TempFileName(QStringLiteral("~UN"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("~UN")));
    EXPECT_EQ(QFileInfo(a).absolutePath(), folder);
    EXPECT_TRUE(QFileInfo::exists(a));

    QTemporaryDir other;
    const QString c = TempFileNameIn(other.path(), QStringLiteral("~RE"));
    EXPECT_EQ(QFileInfo(c).absolutePath(), other.path());
    EXPECT_TRUE(
        TempFileNameIn(other.filePath(QStringLiteral("missing")), QStringLiteral("x")).isEmpty());
}
