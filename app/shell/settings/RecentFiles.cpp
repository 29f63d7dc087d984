/*
 * Keeps the recent-maps list in the settings file and in the menu together. Each change writes the
 * entries RF1..RF5 and moves the items' hints and captions in the same steps. LabelItems then
 * relabels the items so that shared file names show their folders.
 */
#include "app/shell/settings/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

#include "app/shell/settings/ShellSettings.h"

namespace {

const QString kSection = QStringLiteral("RecentFiles");

QString EntryKey(int n)
{
    return QStringLiteral("RF%1").arg(n);
}

// The stored count, kept within 0..5 whatever the file holds.
int StoredCount()
{
    // For example, a stored Count of 9 reads as 5, and -2 reads as 0.
    return std::clamp(IniReadInteger(kSection, QStringLiteral("Count"), 0), 0, MaxRecentFiles);
}

QString FilePart(const QString &path)
{
    QString p = path;
    // Backslashes are turned into slashes first, so "C:\maps\han.map" splits to "han.map" on any
    // platform.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(p).fileName();
}

// Items whose file name another item shares also show their folder, so
// two maps of one name in two folders can be told apart.
void LabelItems(QMenu &RecentItem)
{
    QList<QAction *> items;
    // Separators and submenus are not recent items.
    for (QAction *a : RecentItem.actions())
        if (!a->isSeparator() && !a->menu()) items << a;
    for (QAction *a : items) {
        const QString name = FilePart(a->statusTip()).trimmed();
        bool shared = false;
        for (QAction *b : items)
            if (b != a &&
                FilePart(b->statusTip()).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                shared = true;
        QString folder = a->statusTip();
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        folder = QFileInfo(folder).path();
        // For example, "a/x.map" and "b/X.map" both match case-insensitively and show as "x.map
        // (a)" and "x.map  (b)".
        a->setText(shared ? QStringLiteral("%1  (%2)").arg(name, folder) : name);
        a->setToolTip(a->statusTip());
    }
    RecentItem.setToolTipsVisible(true);
}

}  // namespace

QString LastMapFolder()
{
    const int count = StoredCount();
    for (int n = 1; n <= count; ++n) {
        QString path = IniReadString(kSection, EntryKey(n), QString());
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (path.isEmpty()) continue;
        const QFileInfo folder(QFileInfo(path).path());
        // The entries are read newest first, so the first folder that still exists wins; entries
        // that are empty or whose folder is gone are skipped.
        if (folder.isDir()) return folder.absoluteFilePath();
    }
    return QDir::homePath();
}

void AddRecentMenuItem(QMenu &RecentItem, const QString &Path, const TRecentOpenEvent &OnOpen)
{
    const QString name = FilePart(Path).trimmed();
    // A blank entry gets no item, so the menu can hold fewer items than Count.
    if (name.isEmpty()) return;
    QAction *item = RecentItem.addAction(name);
    item->setStatusTip(Path);
    // The hint is read at the click, so a rotated item opens its new path.
    QObject::connect(item, &QAction::triggered, &RecentItem, [item, OnOpen] {
        if (OnOpen) OnOpen(item->statusTip());
    });
}

void LoadRecentFiles(QMenu &RecentItem, const TRecentOpenEvent &OnOpen)
{
    const int count = StoredCount();
    for (int n = 1; n <= count; ++n)
        AddRecentMenuItem(RecentItem, IniReadString(kSection, EntryKey(n), QString()), OnOpen);
    LabelItems(RecentItem);
}

void ShiftRecentFiles(QMenu &RecentItem, int N, const QString &Path)
{
    // The loop runs from N downward, so RF(k-1) is read before it is overwritten. With RF1..3 = a,
    // b, c and Path c: RF3 becomes b, RF2 becomes a and RF1 becomes c.
    for (int k = N; k >= 1; --k) {
        const QString oldPath = IniReadString(kSection, EntryKey(k), QString());
        const QString newPath = k == 1 ? Path : IniReadString(kSection, EntryKey(k - 1), QString());
        IniWriteString(kSection, EntryKey(k), newPath);
        for (QAction *item : RecentItem.actions()) {
            // The first item with the old hint is retitled. Since the items are in list order,
            // this stays correct even after an earlier step has given a later item the same hint.
            if (item->isSeparator() || item->menu() || item->statusTip() != oldPath) continue;
            item->setStatusTip(newPath);
            item->setText(FilePart(newPath));
            break;
        }
    }
    LabelItems(RecentItem);
}

void AddRecentFile(QMenu &RecentItem, const QString &Path, const TRecentOpenEvent &OnOpen)
{
    int count = StoredCount();
    // An empty list just gets Path as its single entry; nothing needs shifting.
    if (count <= 0) {
        IniWriteInteger(kSection, QStringLiteral("Count"), 1);
        AddRecentMenuItem(RecentItem, Path, OnOpen);
        IniWriteString(kSection, EntryKey(1), Path);
        LabelItems(RecentItem);
        return;
    }
    // The comparison is an exact, case-sensitive string match; a hit at i moves Path to the front
    // and shifts only entries 1..i-1.
    for (int i = 1; i <= count; ++i)
        if (IniReadString(kSection, EntryKey(i), QString()) == Path) {
            ShiftRecentFiles(RecentItem, i, Path);
            return;
        }
    // Below five entries, a new item holding Path is appended at count+1. The shift then rotates
    // it down, so it ends up showing the old last entry.
    if (count < MaxRecentFiles) {
        IniWriteInteger(kSection, QStringLiteral("Count"), count + 1);
        AddRecentMenuItem(RecentItem, Path, OnOpen);
        IniWriteString(kSection, EntryKey(count + 1), Path);
        ++count;
    }
    // At five entries the shift overwrites RF5, so the oldest path is dropped.
    ShiftRecentFiles(RecentItem, count, Path);
}
