/*
 * Ties a detail model to a master model. Each change of the master's current row, while the link
 * is enabled, rebinds the detail query's parameters from that row and reopens it.
 */
#include "app/shell/kit/MasterDetailLink.h"

#include "app/shell/kit/QueryTableModel.h"
#include "framework/model/core/VyErrors.h"
#include "framework/storage/database/VyDatabase.h"

TMasterDetailLink::TMasterDetailLink(TQueryTableModel *Master, TQueryTableModel *Detail,
                                     QHash<QString, QString> FieldOfParam, QObject *Parent)
    : QObject(Parent), master_(Master), detail_(Detail), fieldOfParam_(std::move(FieldOfParam))
{
    master_->WhenCurrentRowChanged(this, [this](int) {
        if (enabled_) Follow();
    });
}

void TMasterDetailLink::Follow()
{
    TVyQuery *q = detail_->Query();
    if (!q) return;
    const int row = master_->CurrentRow();
    if (row < 0) {
        detail_->Close();
        return;
    }
    try {
        q->Close();
        for (int i = 0; i < q->ParamCount(); ++i) {
            const QString name = q->ParamName(i);
            // Without a map entry the parameter's own name is the master field, e.g. :R_STREAM
            // reads R_STREAM.
            const QString field = fieldOfParam_.value(name, name);
            q->SetParam(i,
                        master_->HasField(field) ? master_->StoredValue(row, field) : QVariant());
        }
        detail_->Open();
    } catch (const EVyError &e) {
        detail_->Close();
        if (OnError) OnError(QString::fromUtf8(e.what()));
    }
}
