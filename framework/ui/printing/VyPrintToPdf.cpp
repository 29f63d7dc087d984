/*
 * Keeps the installed texts and the last folder in function-local statics shared by the whole
 * process. VyAskPrintToPdf shows the yes/no question. VyAskPdfFileName builds the proposal from
 * the remembered folder and the cleaned document name, and remembers the chosen file's folder.
 */
#include "framework/ui/printing/VyPrintToPdf.h"

#include <QDir>
#include <QFileInfo>

#include "framework/model/system/VyDialogs.h"

namespace {

TVyPrintToPdfTexts &Installed()
{
    static TVyPrintToPdfTexts texts;
    return texts;
}

// The folder of the last PDF file named (empty: none yet).
QString &LastFolder()
{
    static QString folder;
    return folder;
}

QString FileNamePart(const QString &Name)
{
    QString name = Name.trimmed();
    // Control characters and characters reserved in file names become "_" after trimming; for
    // example, " a/b: c " gives "a_b_ c".
    for (QChar &c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    return name;
}

}  // namespace

void SetPrintToPdfTexts(const TVyPrintToPdfTexts &Texts)
{
    Installed() = Texts;
}

const TVyPrintToPdfTexts &PrintToPdfTexts()
{
    return Installed();
}

bool VyAskPrintToPdf()
{
    return ShowMessageBox(Installed().Question, Installed().Caption, MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

QString VyAskPdfFileName(const QString &DocumentName)
{
    // A folder that no longer exists falls back to the home folder.
    const QString folder = LastFolder().isEmpty() || !QFileInfo(LastFolder()).isDir()
                               ? QDir::homePath()
                               : LastFolder();
    const QString name = FileNamePart(DocumentName);
    const QString proposed =
        name.isEmpty() ? folder : QDir(folder).filePath(name + QStringLiteral(".pdf"));
    const QString chosen =
        Dialogs().SaveFileName(Installed().SaveCaption, proposed, Installed().Filter);
    // Cancelling keeps the previous folder.
    if (!chosen.isEmpty()) LastFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}
