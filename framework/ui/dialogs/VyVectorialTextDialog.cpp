/*
 * Lays out the vector text dialog with fixed geometry and reads its results. AlignGroup numbers
 * each radio button by its item index, which HorizontalAlign and VerticalAlign return, and
 * NumberOf parses the spacing and height fields. InstallVectorialTextDialog writes its own values
 * over the constructor's spacing defaults before exec.
 */
#include "framework/ui/dialogs/VyVectorialTextDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "framework/model/core/VyErrors.h"

namespace {

QGroupBox *AlignGroup(QWidget *parent, const QString &title, const QStringList &items,
                      QButtonGroup *&group)
{
    auto *box = new QGroupBox(title, parent);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(8, 2, 8, 2);
    col->setSpacing(0);
    // Button ids equal item indexes and the first item starts checked, so each group answers 0, 1
    // or 2.
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        col->addWidget(b);
    }
    group->button(0)->setChecked(true);
    return box;
}

// The shortest text that reads back as the same number.
QString FloatText(double v)
{
    char buf[32];
    // For example, 0.02 becomes "0.02", which NumberOf reads back as the same double.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

}  // namespace

TfrmVectorialText::TfrmVectorialText(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vectorial Text parameters"));
    setFixedSize(509, 177);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(8, 8, 257, 129);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rgb1 = AlignGroup(
        this, QStringLiteral("&Horizontal Align"),
        {QStringLiteral("&Left"), QStringLiteral("&Center"), QStringLiteral("&Right")}, hGroup_);
    rgb1->setGeometry(272, 4, 112, 72);
    rgb2 = AlignGroup(
        this, QStringLiteral("&Vertical Align"),
        {QStringLiteral("&Top"), QStringLiteral("&Center"), QStringLiteral("&Bottom")}, vGroup_);
    rgb2->setGeometry(390, 4, 112, 72);
    Label3 = new QLabel(QStringLiteral("Line Height :"), this);
    Label3->setGeometry(272, 84, 110, 16);
    NumEd3 = new QLineEdit(this);
    NumEd3->setGeometry(384, 82, 60, 21);
    Label1 = new QLabel(QStringLiteral("Inter&Line Spacing :"), this);
    Label1->setGeometry(272, 110, 110, 16);
    NumEd1 = new QLineEdit(this);
    NumEd1->setGeometry(384, 108, 60, 21);
    Label1->setBuddy(NumEd1);
    Label4 = new QLabel(QStringLiteral("X Height"), this);
    Label4->setGeometry(450, 110, 55, 16);
    Label2 = new QLabel(QStringLiteral("Inter&Char Spacing :"), this);
    Label2->setGeometry(272, 136, 110, 16);
    NumEd2 = new QLineEdit(this);
    NumEd2->setGeometry(384, 134, 60, 21);
    Label2->setBuddy(NumEd2);
    Label5 = new QLabel(QStringLiteral("X Height"), this);
    Label5->setGeometry(450, 136, 55, 16);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(8, 145, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(92, 145, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    NumEd1->setText(FloatText(0.02));
    NumEd2->setText(FloatText(0.1));
}

int TfrmVectorialText::HorizontalAlign() const
{
    // checkedId is -1 when no button is checked, which max turns into 0 (left or top).
    return std::max(0, hGroup_->checkedId());
}

int TfrmVectorialText::VerticalAlign() const
{
    return std::max(0, vGroup_->checkedId());
}

QStringList TfrmVectorialText::Lines() const
{
    const QString text = Memo1->toPlainText();
    // An empty memo gives no lines rather than one empty line. A trailing break still gives a last
    // empty line: "a\n" gives "a" and "".
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

void TfrmVectorialText::DisableForFittedText()
{
    rgb1->setEnabled(false);
    rgb2->setEnabled(false);
    NumEd1->setEnabled(false);
    NumEd3->setEnabled(false);
}

double TfrmVectorialText::NumberOf(const QString &text)
{
    // The text is trimmed, then parsed with std::from_chars, which ignores the locale. "1e3" gives
    // 1000, while "1,5", "+2", "", trailing text, or an infinite or NaN result all throw.
    const std::string s = text.trimmed().toStdString();
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        throw EVyError(
            QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    return v;
}
