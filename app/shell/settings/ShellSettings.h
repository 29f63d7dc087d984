// The program's settings file and its read-with-default functions. The
// file is the program's path with its last three characters replaced by
// "INI" (a program without an extension gets ".INI" appended) when the
// program's folder is writable, else the same name in the user's
// configuration folder ("ustravi" below it). It is opened, read or written
// and closed on every call; nothing is cached.
#pragma once

#include <QString>

// The settings file in use.
QString SettingsFileName();
// Uses this file instead of the one beside the program (tests); an empty
// name goes back to the default.
void SetSettingsFileName(const QString &FileName);

// The folder where the program keeps its own files ("DockInfo.ini"): the
// program's folder when writable, else the user's configuration folder.
QString ProgramDataFolder();
// Uses this folder instead (tests); empty goes back to the default.
void SetProgramDataFolder(const QString &Folder);
// The program's own folder, with a trailing separator.
QString ProgramFolder();

// Reads with the sentinel "Error"; a missing key or the text "Error"
// writes Default back and answers it.
QString IniReadString(const QString &Section, const QString &Key, const QString &Default);
// Reads with the sentinel -1; a missing key, a text that is not an integer
// or a stored -1 writes Default back and answers it.
int IniReadInteger(const QString &Section, const QString &Key, int Default);
// "01" for a missing key (nothing written); an empty value writes "01".
QString IniReadCode(const QString &Section, const QString &Key);
void IniWriteString(const QString &Section, const QString &Key, const QString &Value);
void IniWriteInteger(const QString &Section, const QString &Key, int Value);
