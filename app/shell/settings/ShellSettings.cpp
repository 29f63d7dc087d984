/*
 * Works out where the settings file and the program's data folder lie, and reads or writes single
 * settings values there. A read that finds nothing usable writes its default back. Each path is
 * worked out again on every call from the program's location, unless a test has set an override
 * kept in a function-local static string. SettingsFileName builds on ProgramDataFolder, which
 * falls back from the program's folder to a per-user configuration folder that it creates. Every
 * Ini function opens its own TVyIniFile on that name.
 */
#include "app/shell/settings/ShellSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "framework/model/system/VyIniFile.h"

namespace {

QString &OverriddenName()
{
    // Empty until SetSettingsFileName gives a name; empty means no override.
    static QString name;
    return name;
}

QString ProgramPath()
{
    QString path = QCoreApplication::applicationFilePath();
    // Qt answers an empty path when it cannot tell. The fallback names a file in the working
    // folder so that a settings name can still be derived from it.
    if (path.isEmpty()) path = QDir::current().filePath(QStringLiteral("ustravi"));
    return path;
}

bool FolderWritable(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString UserConfigFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // When Qt reports no configuration location, the home folder's .config is used instead.
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = base + QStringLiteral("/ustravi");
    // Created here so that the settings file can be written into it. The result has no trailing
    // separator; ProgramDataFolder adds one.
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

QString ProgramFolder()
{
    return QFileInfo(ProgramPath()).absolutePath() + QLatin1Char('/');
}

namespace {

QString &OverriddenDataFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

void SetProgramDataFolder(const QString &Folder)
{
    // Keeps exactly one trailing separator so callers can append a file name: "/tmp/x" becomes
    // "/tmp/x/", "/tmp/x/" stays as it is, and empty clears the override.
    OverriddenDataFolder() =
        Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

QString ProgramDataFolder()
{
    if (!OverriddenDataFolder().isEmpty()) return OverriddenDataFolder();
    const QString folder = ProgramFolder();
    if (FolderWritable(folder)) return folder;
    return UserConfigFolder() + QLatin1Char('/');
}

QString SettingsFileName()
{
    // An override is used exactly as given, with no data folder put in front of it.
    if (!OverriddenName().isEmpty()) return OverriddenName();
    const QFileInfo program(ProgramPath());
    // A name without a four-character extension, such as "run.sh", gets ".INI" appended and
    // becomes "run.sh.INI".
    QString name = program.fileName();
    // B.exe gives B.INI; a program without an extension keeps its name.
    if (name.size() > 4 && name.at(name.size() - 4) == QLatin1Char('.'))
        name = name.left(name.size() - 3) + QStringLiteral("INI");
    else
        name += QStringLiteral(".INI");
    return ProgramDataFolder() + name;
}

void SetSettingsFileName(const QString &FileName)
{
    OverriddenName() = FileName;
}

QString IniReadString(const QString &Section, const QString &Key, const QString &Default)
{
    TVyIniFile ini(SettingsFileName());
    const QString value = ini.ReadString(Section, Key, QStringLiteral("Error"));
    if (value != QLatin1String("Error")) return value;
    ini.WriteString(Section, Key, Default);
    return Default;
}

int IniReadInteger(const QString &Section, const QString &Key, int Default)
{
    TVyIniFile ini(SettingsFileName());
    // A key that is present but does not parse, such as "abc", is handled like a missing one and
    // is overwritten with Default.
    int value = -1;
    if (!ini.ValueExists(Section, Key) ||
        !ParseIniInteger(ini.ReadString(Section, Key, QString()), value))
        value = -1;
    if (value != -1) return value;
    ini.WriteInteger(Section, Key, Default);
    return Default;
}

QString IniReadCode(const QString &Section, const QString &Key)
{
    TVyIniFile ini(SettingsFileName());
    const QString value = ini.ReadString(Section, Key, QStringLiteral("01"));
    if (!value.isEmpty()) return value;
    ini.WriteString(Section, Key, QStringLiteral("01"));
    return QStringLiteral("01");
}

void IniWriteString(const QString &Section, const QString &Key, const QString &Value)
{
    TVyIniFile ini(SettingsFileName());
    ini.WriteString(Section, Key, Value);
}

void IniWriteInteger(const QString &Section, const QString &Key, int Value)
{
    TVyIniFile ini(SettingsFileName());
    ini.WriteInteger(Section, Key, Value);
}
