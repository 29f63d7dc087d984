/*
 * Builds the exit question as a modal stay-on-top dialog: a centred label above a centred row of
 * OK and Cancel buttons. OK accepts and Cancel rejects; Ask runs the dialog and frees it.
 */
#include "app/shell/main/FrmClose.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/system/RepeatedKeys.h"

TfrmClose::TfrmClose(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClose"));
    setWindowTitle(QString::fromUtf8(SCloseCaption));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    // The Enter held down from the box before must not answer the question.
    IgnoreRepeatedKeys(*this);
    auto *column = new QVBoxLayout(this);
    auto *text = new QLabel(QString::fromUtf8(SCloseQuestion), this);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *row = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("확인"), this);
    cancel_ = new QPushButton(QStringLiteral("취소"), this);
    // Makes Enter answer OK, which is why held key repeats are ignored above.
    ok_->setDefault(true);
    row->addStretch();
    row->addWidget(ok_);
    row->addWidget(cancel_);
    row->addStretch();
    column->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmClose::Ask(QWidget *parent)
{
    auto *dialog = new TfrmClose(parent);
    const bool ok = dialog->exec() == QDialog::Accepted;
    // Deleted as soon as exec returns, so no dialog stays under the parent.
    delete dialog;
    return ok;
}
