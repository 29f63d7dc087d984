// Finding the files of a map document's layer entries. A stored entry
// ("C:\Maps\Rivers\ROADS") is split into its folder and bare name; the
// folders tried are the stored one (resolved inside the document's folder,
// letter case ignored), the document's folder and the layers folder. Only
// folders inside the document's folder or the layers folder are used; a
// stored folder elsewhere is refused. File names match without regard to
// letter case and answer the spelling on disk.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class TVyLayerSearch {
public:
    TVyLayerSearch(const QString &mapFileName, const QString &layersSubdir);

    struct TEntry {
        QString Folder;  // as stored, trimmed ("" when none)
        QString Name;    // bare name without extension
    };
    struct TFolders {
        QStringList List;      // local folders to try, in order
        bool Refused = false;  // the stored folder lies outside the roots
    };

    static TEntry Split(const QString &stored);
    TFolders Folders(const QString &storedFolder) const;
    // The layer type the files in folder tell (-1 when none).
    int DetectType(const QString &folder, const QString &name);
    // folder + name as spelled on disk (no extension) when name + ext is a
    // file there that stays inside the roots; empty otherwise.
    QString FindFile(const QString &folder, const QString &name, const char *ext, bool extAnyCase);
    const QString &MapFolder() const { return mapFolder_; }

private:
    bool Confined(const QString &path) const;
    const QStringList &Entries(const QString &folder);

    QString mapFolder_;
    QStringList roots_;
    QHash<QString, QStringList> listings_;
};
