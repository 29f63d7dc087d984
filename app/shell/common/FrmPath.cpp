/*
 * Lets the user pick a folder from a drive list bound to a directory tree. folder_ follows the
 * first drive at start, each drive change, each tree click and SetFolder. "설 정" accepts only after
 * the confirmation and, when needed, the overwrite question; "종 료(나가기)" rejects. The registered
 * factory opens it with the save-location title.
 */
#include "app/shell/common/FrmPath.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"
#include "framework/model/system/VyDialogs.h"

TfrmPath::TfrmPath(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPath"));
    setWindowTitle(QStringLiteral("위치 지정"));
    auto *column = new QVBoxLayout(this);
    title_ = new QLabel(QStringLiteral("지도자료가 있는 위치를 선택하세요"), this);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFrameShape(QFrame::Panel);
    column->addWidget(title_);
    drives_ = new QComboBox(this);
    // The home folder follows the drives, so the list is never empty and starts at the first
    // drive.
    for (const QFileInfo &d : QDir::drives()) drives_->addItem(d.absoluteFilePath());
    drives_->addItem(QDir::homePath());
    column->addWidget(drives_);
    model_ = new QFileSystemModel(this);
    // Only directories are listed, without "." and "..", and only the name column stays visible.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(drives_->currentText());
    folders_ = new QTreeView(this);
    folders_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) folders_->hideColumn(c);
    folders_->header()->hide();
    folders_->setRootIndex(model_->index(drives_->currentText()));
    column->addWidget(folders_, 1);
    // Changing the drive resets the choice to that drive's root, dropping an earlier click.
    connect(drives_, &QComboBox::currentTextChanged, this, [this](const QString &root) {
        model_->setRootPath(root);
        folders_->setRootIndex(model_->index(root));
        folder_ = root;
    });
    connect(folders_, &QTreeView::clicked, this,
            [this](const QModelIndex &i) { folder_ = model_->filePath(i); });
    // Confirming without a click returns the first drive's root.
    folder_ = drives_->currentText();
    auto *row = new QHBoxLayout;
    set_ = new QPushButton(QStringLiteral("설 정"), this);
    close_ = new QPushButton(QStringLiteral("종 료(나가기)"), this);
    row->addStretch();
    row->addWidget(set_);
    row->addWidget(close_);
    column->addLayout(row);
    connect(set_, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 420);
}

void TfrmPath::SetTitle(const QString &Title)
{
    title_->setText(Title);
}

QString TfrmPath::Title() const
{
    return title_->text();
}

void TfrmPath::SetFolder(const QString &Folder)
{
    folder_ = Folder;
    // folder_ is kept even when the model has no index for the path; only the highlight is skipped
    // then.
    const QModelIndex i = model_->index(Folder);
    if (i.isValid()) folders_->setCurrentIndex(i);
}

void TfrmPath::Confirm()
{
    if (ShowMessageBox(QStringLiteral("해당 위치가 맞습니까?"), windowTitle(),
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const QString mapName = AppState().MapName;
    // The overwrite question comes only when a map name is set and "<map>.gmp" exists in the
    // folder; Cancel leaves the dialog open.
    if (!mapName.isEmpty() && QFileInfo::exists(QDir(folder_).filePath(mapName + ".gmp")) &&
        ShowMessageBox(QStringLiteral("기존파일이 있습니다. 덮어쓰겠습니까?"),
                       QStringLiteral("확인"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // Closes with Accepted; the caller then reads Folder().
    accept();
}

// The file menu's "환경저장": the dialog in save mode.
USTRAVI_REGISTER_WINDOW("frmPath", [](TWorkContext &context) -> QWidget * {
    // The dialog is parented to the work context's host window.
    auto *dialog = new TfrmPath(context.Host);
    dialog->SetTitle(QStringLiteral("저장할 위치를 지정하세요!"));
    return dialog;
})
