/*
 * A modal dialog for editing multi-line text in a non-wrapping box, with a label under it showing
 * the line count. SetText loads the text and remembers it, Text reads the result back, and
 * MemoModified compares the two.
 */
#include "framework/ui/inspector/VyMemoEditor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMemoEditor::TfrmMemoEditor(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("String List Editor"));
    setObjectName(QStringLiteral("frmMemoEditor"));
    auto *layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1);
    auto *bottom = new QHBoxLayout;
    Label1 = new QLabel(this);
    bottom->addWidget(Label1, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { ShowLineCount(); });
    resize(420, 300);
    ShowLineCount();
}

void TfrmMemoEditor::SetText(const QString &text)
{
    Memo1->setPlainText(text);
    // Loading text does not count as a user change, so the modified flag is reset.
    Memo1->document()->setModified(false);
    loaded_ = text;
    ShowLineCount();
}

QString TfrmMemoEditor::Text() const
{
    return Memo1->toPlainText();
}

bool TfrmMemoEditor::MemoModified() const
{
    // True if the user typed, even when the text was edited back to the original, or if the text
    // differs from what was loaded.
    return Memo1->document()->isModified() || Memo1->toPlainText() != loaded_;
}

void TfrmMemoEditor::ShowLineCount()
{
    // A document always holds at least one block, so empty text is reported as 0 lines.
    const int lines = Memo1->toPlainText().isEmpty() ? 0 : Memo1->document()->blockCount();
    Label1->setText(QStringLiteral("%1 Lines").arg(lines));
}
