/*
 * Makes the single load-progress window on demand and feeds it percentages. Instance holds a
 * guarded pointer. Because of that, ProgressDlg returns null both before EnsureProgressDlg first
 * runs and after the window has been deleted at quit. DxfLoadProgress does nothing while there is
 * no window and shows the window on the first report it gets.
 */
#include "app/registers/drawingviewers/ProgressDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {

QPointer<TfrmProgressDlg> &Instance()
{
    // QPointer becomes null when the widget is destroyed, so after deletion EnsureProgressDlg
    // makes a new dialog instead of using a dangling one.
    static QPointer<TfrmProgressDlg> dialog;
    return dialog;
}

}  // namespace

// The window has no parent. CustomizeWindowHint turns off the default title-bar buttons, and
// WindowTitleHint keeps only the title.
TfrmProgressDlg::TfrmProgressDlg()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmProgressDlg"));
    setWindowTitle(QStringLiteral("Operation Status"));
    setFixedSize(353, 105);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);
    dispMsg_ = new QLabel(this);
    dispMsg_->setObjectName(QStringLiteral("DispMsg"));
    layout->addWidget(dispMsg_);
    label3_ = new QLabel(QStringLiteral("0 Objects Created"), this);
    label3_->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(label3_);
    auto *scale = new QGridLayout;
    // Five marks in one grid row form a scale over the bar: the first aligned left, the last
    // right, the rest centred.
    const char *marks[] = {"0%", "25%", "50%", "75%", "100%"};
    for (int i = 0; i < 5; ++i) {
        auto *mark = new QLabel(QString::fromLatin1(marks[i]), this);
        mark->setAlignment(i == 0 ? Qt::AlignLeft : i == 4 ? Qt::AlignRight : Qt::AlignHCenter);
        scale->addWidget(mark, 0, i);
    }
    layout->addLayout(scale);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    layout->addWidget(bar_);
    // The fixed size is set before this line, so rect() is already 353 by 105 and the window lands
    // centred on the primary screen's free area.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TfrmProgressDlg::ShortPath(const QString &Path)
{
    return Path;
}

TfrmProgressDlg *ProgressDlg()
{
    return Instance().data();
}

TfrmProgressDlg &EnsureProgressDlg()
{
    QPointer<TfrmProgressDlg> &dialog = Instance();
    if (!dialog) {
        // A parentless widget is deleted later on aboutToQuit. Without an application object, no
        // deletion is arranged here.
        dialog = new TfrmProgressDlg;
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, dialog.data(),
                             &QObject::deleteLater);
    }
    return *dialog;
}

int DxfLoadProgress(int Percent)
{
    TfrmProgressDlg *dialog = ProgressDlg();
    if (!dialog) return 0;
    if (dialog->isHidden()) dialog->show();
    // The byte conversion keeps the value modulo 256: 300 becomes 44 and -1 becomes 255. The bar
    // is capped at 100, so 255 shows a full bar while the text reads "255% done."
    const int value = uint8_t(Percent);
    dialog->ProgressBar1()->setValue(std::min(value, 100));
    dialog->Label3()->setText(QStringLiteral("Loading... %1% done.").arg(value));
    // repaint draws at once instead of waiting for the event loop, so the bar moves even while the
    // caller keeps the thread busy.
    dialog->repaint();
    return 0;
}
