/*
 * Fills a combo with the names of one code list and keeps it in step with one field of the model.
 * Row changes and pending-edit changes make ShowValue select the code's item, while a user's pick
 * is written back with SetPending. The showing_ flag stops ShowValue's own selection from being
 * stored as an edit.
 */
#include "app/registers/editors/CodeCombo.h"

#include "app/shell/database/DM.h"
#include "app/shell/kit/LookUpSources.h"
#include "app/shell/kit/QueryTableModel.h"
#include "framework/storage/database/VyDatabase.h"

TDbCodeCombo::TDbCodeCombo(TQueryTableModel *Model, const QString &Field, TDModule *Data,
                           const QString &CodeList, QWidget *Parent)
    : QComboBox(Parent), model_(Model), field_(Field)
{
    setObjectName(Field);
    // Item 0 stands for no code; choosing it sets the pending value to a null QVariant.
    addItem(QString(), QVariant());  // no code
    if (TVyQuery *q = Data ? DataModuleQuery(*Data, CodeList) : nullptr) {
        if (!q->Active()) q->Open();
        const int code = q->FieldIndex(QStringLiteral("CODE"));
        const int name = q->FieldIndex(QStringLiteral("CODE_NAME"));
        // The query's record position is put back after the walk, capped at RecordCount, so the
        // walk leaves the cursor where it found it.
        const int keep = q->RecNo();
        if (code >= 0 && name >= 0)
            for (q->First(); !q->Eof(); q->Next())
                addItem(q->Field(name).toString(), q->Field(code).toString());
        q->SetRecNo(std::min(keep, q->RecordCount()));
    }
    model_->WhenCurrentRowChanged(this, [this](int) { ShowValue(); });
    model_->WhenPendingChanged(this, [this] { ShowValue(); });
    connect(this, &QComboBox::currentIndexChanged, this, [this](int at) {
        if (!showing_ && at >= 0) model_->SetPending(field_, itemData(at));
    });
    ShowValue();
}

void TDbCodeCombo::ShowValue()
{
    const QString code = model_->CurrentValue(field_).toString();
    int at = 0;
    // The search starts at 1, skipping the blank item, and ignores case, so the model's "s05"
    // selects the item with code "S05".
    for (int i = 1; i < count(); ++i)
        if (itemData(i).toString().compare(code, Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
    // The code is added once. Later calls find it in the list, so it is not added twice.
    if (at == 0 && !code.isEmpty()) {
        // A code the list does not know stays visible as itself.
        addItem(code, code);
        at = count() - 1;
    }
    // When the item is already selected nothing changes, and no change signal is raised.
    if (currentIndex() == at) return;
    showing_ = true;
    setCurrentIndex(at);
    showing_ = false;
}
