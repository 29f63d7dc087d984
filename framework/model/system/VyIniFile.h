// TVyIniFile: the program's own INI file class (the INI files of the old
// program, map documents, DockInfo.ini). Files are read as UTF-8 when their
// bytes are valid UTF-8, else as CP949, and written back in the encoding
// read (new files UTF-8) with their line ends. Section and key names compare
// case-insensitively (Korean names included); sections, keys and comment
// lines keep their order.
//
// Every write goes to the file at once (as a whole, through a temporary
// file renamed over the old one), except inside a TVyIniBatch, which
// writes once at its end.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

enum class TVyIniEncoding { Utf8, Cp949 };

class TVyIniFile {
public:
    explicit TVyIniFile(const QString &FileName);
    ~TVyIniFile();
    TVyIniFile(const TVyIniFile &) = delete;
    TVyIniFile &operator=(const TVyIniFile &) = delete;

    const QString &FileName() const { return fileName_; }
    TVyIniEncoding Encoding() const { return encoding_; }

    QString ReadString(const QString &Section, const QString &Key, const QString &Default) const;
    void WriteString(const QString &Section, const QString &Key, const QString &Value);
    // A text that is not an integer gives Default.
    int ReadInteger(const QString &Section, const QString &Key, int Default) const;
    void WriteInteger(const QString &Section, const QString &Key, int Value);
    bool ReadBool(const QString &Section, const QString &Key, bool Default) const;
    void WriteBool(const QString &Section, const QString &Key, bool Value);

    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &Section) const;        // the keys
    QStringList ReadSectionValues(const QString &Section) const;  // "key=value"
    void EraseSection(const QString &Section);
    void DeleteKey(const QString &Section, const QString &Key);

    // Writes the file now (false when it could not be written).
    bool UpdateFile();
    // Replaces the contents with those of these file bytes (encoding
    // detected as when reading the file) / the bytes UpdateFile writes.
    void LoadFromBytes(const QByteArray &Bytes);
    QByteArray ToBytes() const;
    // False after a write that failed.
    bool LastWriteOk() const { return lastWriteOk_; }

private:
    friend class TVyIniBatch;
    struct Entry;
    struct TSection;
    TSection *FindSection(const QString &name) const;
    Entry *FindEntry(const QString &section, const QString &key) const;
    void Load();
    void Changed();

    QString fileName_;
    TVyIniEncoding encoding_ = TVyIniEncoding::Utf8;
    bool bom_ = false;
    bool crlf_ = false;
    std::vector<std::unique_ptr<TSection>> sections_;  // [0] holds lines before any section
    int batch_ = 0;
    bool dirty_ = false;
    bool lastWriteOk_ = true;
};

// Groups several writes into one write of the file.
class TVyIniBatch {
public:
    explicit TVyIniBatch(TVyIniFile &Ini) : ini_(Ini) { ++ini_.batch_; }
    ~TVyIniBatch()
    {
        if (--ini_.batch_ == 0 && ini_.dirty_) ini_.UpdateFile();
    }
    TVyIniBatch(const TVyIniBatch &) = delete;
    TVyIniBatch &operator=(const TVyIniBatch &) = delete;

private:
    TVyIniFile &ini_;
};

// --- INI numbers (locale-free) ---------------------------------------------

// The key's integer; a text that is not an integer gives 0.
int ReadIniInteger(const TVyIniFile &Ini, const QString &Section, const QString &Key, int Default);
// The key's number; a text that is not a number gives 0, and magnitudes
// below 1e-10 become 0.
double ReadIniFloat(const TVyIniFile &Ini, const QString &Section, const QString &Key,
                    double Default);
// Fixed form with 16 decimals and "." ("1.5000000000000000"); magnitudes
// below 1e-10 are written as 0.
void WriteIniFloat(TVyIniFile &Ini, const QString &Section, const QString &Key, double Value);
QString FormatIniFloat(double Value);
// Locale-free parse of a whole text (blanks around it allowed).
bool ParseIniFloat(const QString &Text, double &Value);
bool ParseIniInteger(const QString &Text, int &Value);

// --- Window placement --------------------------------------------------------

// What SaveFormPlacement stores of a window, in screen pixels.
struct TVyWindowPlacement {
    int ShowCmd = 1;  // 1 normal, 2 minimised, 3 maximised
    int MinX = -1, MinY = -1, MaxX = -1, MaxY = -1;
    int Top = 0, Left = 0, Bottom = 0, Right = 0;  // normal position
};

// Section FormName: ShowCmd, MinX, MinY, MaxX, MaxY, Top, Left, Bottom,
// Right; with Lines, section FormName + "AddInfo": Lines and Line0, Line1...
void SaveFormPlacement(const QString &IniFileName, const QString &FormName,
                       const TVyWindowPlacement &Placement, const QStringList *Lines = nullptr);
// False (nothing read) when MinX is missing. Defaults come from the screen
// size: Top an eighth of its height, Left an eighth of its width, Bottom
// seven times Top, Right seven times Left.
bool RestoreFormPlacement(const QString &IniFileName, const QString &FormName, int ScreenWidth,
                          int ScreenHeight, TVyWindowPlacement &Placement,
                          QStringList *Lines = nullptr);
