// Map databases made by the old program are Jet files; the map database is
// now SQLite under the same name. A Jet file is recognised by its header
// and converted once (after the user agrees) with mdbtools: the tables are
// read with mdb-tables and mdb-export, written into a new SQLite file in the
// same folder, and the new file takes the map database's name; the Jet
// original stays beside it as "<name>.jet.mdb".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TVyDatabase;

enum class TVyDatabaseFormat { Missing, SQLite, Jet, Unknown };

// By the first bytes of the file: "SQLite format 3", or Jet's
// "Standard Jet DB" / "Standard ACE DB" at offset 4.
TVyDatabaseFormat DatabaseFormat(const QString &FileName);

// Where the Jet original of a converted database is kept.
QString JetBackupName(const QString &FileName);

class TVyJetConverter {
public:
    // Runs a tool and answers its standard output; raises EVyDatabaseError
    // when the tool is missing or fails. Tests replace it.
    using Runner = std::function<QByteArray(const QString &Program, const QStringList &Args)>;

    TVyJetConverter();
    explicit TVyJetConverter(Runner Run) : run_(std::move(Run)) {}

    // Reads every table of JetFile and writes it into the new SQLite file
    // Target (which must not exist). Tables of the river-map schema are
    // created from CreateScript (columns the Jet table adds become text
    // columns); other tables get text columns. Raises EVyDatabaseError;
    // Target is removed on failure.
    void Convert(const QString &JetFile, const QString &Target, const QString &CreateScript) const;

private:
    Runner run_;
};

// mdb-export's CSV (header row; text quoted with '"', quotes doubled; an
// unquoted empty field is null). Raises EVyDatabaseError on a quote that
// does not close.
struct TVyCsvField {
    QString Text;
    bool Null = false;
};
std::vector<std::vector<TVyCsvField>> ParseMdbCsv(const QByteArray &Csv);

// The confirmation asked before converting (through the dialogs interface).
inline constexpr const char *SConvertJetPrompt =
    "'%1' 파일은 이전 형식(Jet)의 데이터베이스입니다.\n"
    "새 형식으로 변환하시겠습니까? (원본은 '%2' 로 보관됩니다.)";

// Opens the map database FileName into Database. A Jet file is converted
// first when the user agrees (false when the user declines; nothing is
// changed then). Raises EVyDatabaseError for a file that is neither or a
// failed conversion (the Jet original is then left in place, unchanged).
bool OpenMapDatabase(TVyDatabase &Database, const QString &FileName, const QString &CreateScript,
                     const TVyJetConverter &Converter);
