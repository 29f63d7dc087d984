// TVyDataSetProvider: a component a map can name as the source of its
// attribute tables. It carries the events of a table source; nothing in
// the system raises them, the attribute tables going through the table
// engine. A map forgets its provider when the provider goes away.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

using TVyProviderTableEvent = std::function<void(void *Sender, const QString &TableName)>;
using TVyProviderRenameEvent =
    std::function<void(void *Sender, const QString &OldName, const QString &NewName)>;
using TVyProviderQueryEvent =
    std::function<void(void *Sender, const QString &TableName, bool &Answer)>;
using TVyProviderRecordEvent =
    std::function<void(void *Sender, const QString &TableName, int32_t &Recno)>;

class TVyDataSetProvider : public QObject {
public:
    explicit TVyDataSetProvider(QObject *parent = nullptr) : QObject(parent) {}

    QString About() const { return QStringLiteral("VyGIS 2.0"); }

    TVyProviderTableEvent OnOpenTable;
    TVyProviderTableEvent OnDropIndexFile;
    TVyProviderTableEvent OnDropTable;
    TVyProviderRenameEvent OnRenameTable;
    TVyProviderQueryEvent OnQueryTableExists;
    TVyProviderTableEvent OnCreateTable;
    TVyProviderRecordEvent OnGetRecno;
    TVyProviderRecordEvent OnSetToRecno;
    TVyProviderQueryEvent OnGetIsDeleted;
    TVyProviderRecordEvent OnAppendRecord;
    TVyProviderRecordEvent OnGetRecordCount;
    TVyProviderRecordEvent OnDeleteRecord;
    TVyProviderTableEvent OnFlushTable;
    TVyProviderTableEvent OnPackTable;
    TVyProviderRecordEvent OnRecallRecord;
    TVyProviderTableEvent OnZapTable;
    TVyProviderQueryEvent OnSetUseDeleted;
};
