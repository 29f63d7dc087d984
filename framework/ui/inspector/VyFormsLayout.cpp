/*
 * Keeps where the inspector dialogs sit. The layout file is the override when one is set, else
 * formspos.ini in the program's folder. Each dialog's placement is stored under its form name with
 * one extra Col0 line. Restore and Save share an exclusive Right and Bottom, so a window at (10,
 * 20) sized 300 by 200 is stored as 10, 20, 310, 220 and restored to the same size.
 */
#include "framework/ui/inspector/VyFormsLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "framework/model/system/VyIniFile.h"

namespace {
// A function-local static, so the override exists before its first use; empty means the default
// file.
QString &OverrideFile()
{
    static QString file;
    return file;
}
}  // namespace

QString FormsLayoutFile()
{
    if (!OverrideFile().isEmpty()) return OverrideFile();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("formspos.ini"));
}

void SetFormsLayoutFile(const QString &fileName)
{
    OverrideFile() = fileName;
}

void RestoreDialogLayout(QWidget &window, const QString &formName, int &col0)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The primary screen's size goes to RestoreFormPlacement; 1024 by 768 is used when there is no
    // primary screen.
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    TVyWindowPlacement p;
    QStringList lines;
    if (!RestoreFormPlacement(FormsLayoutFile(), formName, size.width(), size.height(), p, &lines))
        return;
    // An empty or inverted rectangle is not applied, and the window stays where it is.
    if (p.Right > p.Left && p.Bottom > p.Top)
        window.setGeometry(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top);
    // Each Col0 line is parsed after its five-character prefix: "Col0=180" sets col0 to 180, text
    // that is no integer leaves it as it was, and a later valid line wins.
    for (const QString &line : lines) {
        if (!line.startsWith(QStringLiteral("Col0="))) continue;
        bool ok = false;
        const int v = line.mid(5).toInt(&ok);
        if (ok) col0 = v;
    }
}

void SaveDialogLayout(const QWidget &window, const QString &formName, int col0)
{
    TVyWindowPlacement p;
    const QRect g = window.geometry();
    p.Left = g.left();
    p.Top = g.top();
    p.Right = g.left() + g.width();
    p.Bottom = g.top() + g.height();
    const QStringList lines{QStringLiteral("Col0=%1").arg(col0)};
    SaveFormPlacement(FormsLayoutFile(), formName, p, &lines);
}
