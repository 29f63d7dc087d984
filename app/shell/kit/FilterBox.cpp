/*
 * Builds one filter control from a TFilterDecl (a line edit, a combo box or a group of radio
 * buttons) and turns its state into one value per declared parameter. Items come from the
 * declaration, and Fill adds rows read through the data module's scratch query for list filters.
 * Values passes a text filter's typed text through LikeValue; for a list or radio filter it
 * returns the chosen item's values, and kAnyValue where there are none.
 */
#include "app/shell/kit/FilterBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "app/shell/database/DM.h"

TFilterBox::TFilterBox(const TFilterDecl &Decl, QWidget *Parent) : QWidget(Parent), decl_(Decl)
{
    setObjectName(Decl.Name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    switch (Decl.Kind) {
    case TFilterKind::Text:
        edit_ = new QLineEdit(this);
        edit_->setObjectName(Decl.Name + QStringLiteral("Edit"));
        if (Decl.MaxLength > 0) edit_->setMaxLength(Decl.MaxLength);
        layout->addWidget(edit_);
        break;
    case TFilterKind::List:
        combo_ = new QComboBox(this);
        combo_->setObjectName(Decl.Name + QStringLiteral("Combo"));
        layout->addWidget(combo_);
        break;
    case TFilterKind::Radio:
        radios_ = new QButtonGroup(this);
        for (int i = 0; i < int(Decl.Items.size()); ++i) {
            auto *b = new QRadioButton(Decl.Items[size_t(i)].Text, this);
            b->setObjectName(Decl.Name + QString::number(i));
            // Button ids equal item indexes, so checkedId addresses items_ directly.
            radios_->addButton(b, i);
            layout->addWidget(b);
        }
        layout->addStretch(1);
        // The first radio starts checked, so a radio filter with items always has a choice.
        if (auto *first = radios_->button(0)) first->setChecked(true);
        items_ = Decl.Items;
        break;
    }
    // Only a list filter reaches this block; radio filters already copied their items inside the
    // switch.
    if (combo_) {
        items_ = Decl.Items;
        for (const TFilterItem &i : items_) combo_->addItem(i.Text);
        combo_->setCurrentIndex(items_.empty() ? -1 : 0);
    }
}

void TFilterBox::Fill(TDModule *Data)
{
    if (!combo_) return;
    // Each Fill starts again from the declared items, so repeated calls do not pile up rows from
    // the query.
    items_ = decl_.Items;
    // Signals stay blocked while the combo is cleared and refilled, so listeners never see the
    // passing indexes; the block also ends when the failure is rethrown.
    const QSignalBlocker block(combo_);
    combo_->clear();
    std::exception_ptr failure;
    if (!decl_.ItemsSql.isEmpty() && Data) {
        try {
            TVyQuery &q = Data->qryTemp;
            q.Close();
            q.SetSQL(decl_.ItemsSql);
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                // The first column is the shown text. A second column, if present, is the value;
                // otherwise the text is the value, escaped for LIKE unless the match is Pattern.
                const QString text = q.AsString(q.FieldNames().value(0));
                if (decl_.SkipItems.contains(text)) continue;
                QString value;
                if (q.FieldNames().size() > 1)
                    value = q.AsString(q.FieldNames().value(1));
                else
                    value = decl_.Match == TLikeMatch::Pattern ? text : EscapeLike(text);
                QStringList values;
                // Every declared parameter gets the same value.
                for (int p = 0; p < decl_.Params.size(); ++p) values << value;
                items_.push_back({text, values});
            }
        } catch (...) {
            // The exception is held so the combo is still filled and given a selection before it
            // is rethrown.
            failure = std::current_exception();  // the list keeps what it got
        }
    }
    for (const TFilterItem &i : items_) combo_->addItem(i.Text);
    combo_->setCurrentIndex(items_.empty() ? -1 : 0);
    if (failure) std::rethrow_exception(failure);
}

QStringList TFilterBox::Values() const
{
    QStringList values;
    if (edit_) {
        for (int p = 0; p < decl_.Params.size(); ++p)
            values << LikeValue(edit_->text(), decl_.Match);
        return values;
    }
    // An index of -1 (nothing chosen) or one out of range gives kAnyValue for every parameter, and
    // an item with fewer values than parameters gives kAnyValue for the rest.
    const int at = ItemIndex();
    for (int p = 0; p < decl_.Params.size(); ++p)
        values << (at >= 0 && at < int(items_.size())
                       ? items_[size_t(at)].Values.value(p, kAnyValue)
                       : kAnyValue);
    return values;
}

int TFilterBox::ItemIndex() const
{
    if (combo_) return combo_->currentIndex();
    if (radios_) return radios_->checkedId();
    return -1;
}

void TFilterBox::SetItemIndex(int Index)
{
    if (combo_) combo_->setCurrentIndex(Index);
    // An index with no button leaves the current radio checked.
    if (radios_)
        if (auto *b = radios_->button(Index)) b->setChecked(true);
}

QString TFilterBox::Text() const
{
    if (edit_) return edit_->text();
    if (combo_) return combo_->currentText();
    if (radios_ && radios_->checkedButton()) return radios_->checkedButton()->text();
    return {};
}

void TFilterBox::SetText(const QString &Text)
{
    if (edit_) edit_->setText(Text);
    // Unknown text makes findText return -1 and clears the selection; radio filters ignore
    // SetText.
    if (combo_) combo_->setCurrentIndex(combo_->findText(Text));
}
