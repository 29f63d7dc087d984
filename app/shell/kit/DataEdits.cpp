/*
 * Binds line and memo edits to one field of a TQueryTableModel. Follow re-shows the value whenever
 * the current row, the pending edits or the model's data change, and the user's typing reaches the
 * model through SetPending. showing_ is set around every text the edit sets itself, so the edit's
 * own change signals never store shown text as a pending edit.
 */
#include "app/shell/kit/DataEdits.h"

#include "app/shell/kit/QueryTableModel.h"

namespace {

// Editable text goes to the model as entered; the model's writer decides
// what an empty text stores.
template <class Edit> void Follow(Edit *edit, TQueryTableModel *model)
{
    model->WhenCurrentRowChanged(edit, [edit](int) { edit->ShowValue(); });
    model->WhenPendingChanged(edit, [edit] { edit->ShowValue(); });
    QObject::connect(model, &TQueryTableModel::dataChanged, edit, [edit] { edit->ShowValue(); });
}

}  // namespace

TDbEdit::TDbEdit(TQueryTableModel *Model, const QString &Field, const TDisplayFormat &Format,
                 QWidget *Parent)
    : QLineEdit(Parent), model_(Model), field_(Field), format_(Format)
{
    setObjectName(Field);
    setReadOnly(!Model->FieldEditable(Field));
    if (Format.Kind == TDisplayKind::Number) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Follow(this, Model);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires only for the user's typing, and the guard keeps this path consistent
        // with the memo's.
        if (!showing_) model_->SetPending(field_, text);
    });
    ShowValue();
}

void TDbEdit::ShowValue()
{
    // The edit is also read-only while there is no current row (-1), so nothing can be typed
    // without a row to hold it.
    setReadOnly(!model_->FieldEditable(field_) || model_->CurrentRow() < 0);
    bool pending = false;
    // Keys are compared case-insensitively, so a pending "name" counts for the field "NAME".
    for (auto it = model_->Pending().cbegin(); it != model_->Pending().cend(); ++it)
        pending = pending || it.key().compare(field_, Qt::CaseInsensitive) == 0;
    // While the user types, the edit keeps its own text (and cursor).
    const int row = model_->CurrentRow();
    // A pending value is shown unformatted. When it equals what was typed, the check below returns
    // early and leaves the cursor where it is.
    const QString shown =
        pending ? model_->Value(row, field_).toString() : model_->Text(row, field_, format_);
    if (text() == shown) return;
    showing_ = true;
    setText(shown);
    // After a value is set from outside, the cursor goes to the start so a long value shows its
    // beginning.
    setCursorPosition(0);
    showing_ = false;
}

TDbMemo::TDbMemo(TQueryTableModel *Model, const QString &Field, QWidget *Parent)
    : QPlainTextEdit(Parent), model_(Model), field_(Field)
{
    setObjectName(Field);
    Follow(this, Model);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires for setPlainText, which is why the showing_ guard matters here.
        if (!showing_) model_->SetPending(field_, toPlainText());
    });
    ShowValue();
}

void TDbMemo::ShowValue()
{
    setReadOnly(!model_->FieldEditable(field_) || model_->CurrentRow() < 0);
    // The memo always uses the default text format and does not look at pending edits; the early
    // return keeps the user's text while the model's text matches it.
    const QString text = model_->Text(model_->CurrentRow(), field_, TDisplayFormat());
    if (toPlainText() == text) return;
    showing_ = true;
    setPlainText(text);
    showing_ = false;
}
