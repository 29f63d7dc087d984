/*
 * A tool window that lists drawing records from an SQL query and shows the selected one in a
 * client widget. A derived window supplies that widget through SetClient and its own buttons
 * through AddViewButton. The window opens the list with OpenList and implements ShowFile and
 * PrintShown. ShowSelected looks the FILENAME up through FindMapFile, using the map file's folder,
 * the window's folder and its extension. It records the path in shownFile_ only when ShowFile
 * succeeds, so a failed show keeps the previous path.
 */
#include "app/registers/common/DrawingListWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/common/MapPictureFile.h"
#include "app/shell/common/GridWheelHook.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"

TDrawingListWindow::TDrawingListWindow(TWorkContext &Context, const QString &Name,
                                       const QString &Caption, const QString &Sql,
                                       const QString &Folder, const QString &Extension,
                                       QWidget *Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      context_(Context), folder_(Folder), extension_(Extension),
      query_(Context.Data ? &Context.Data->dBase : nullptr)
{
    setObjectName(Name);
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    query_.SetSQL(Sql);
    model_ = new TQueryTableModel(this);
    model_->SetDataModule(Context.Data);
    // F_SCODE and S_SCODE stay in the model, though hidden, so code can still read them by name.
    model_->SetColumns({{QStringLiteral("DISCRIPT"), QStringLiteral("설명"), 110},
                        {QStringLiteral("FILENAME"), QStringLiteral("파일명"), 70},
                        HiddenColumn(QStringLiteral("F_SCODE")),
                        HiddenColumn(QStringLiteral("S_SCODE"))});
    model_->SetQuery(&query_);

    body_ = new QHBoxLayout(this);
    body_->setContentsMargins(4, 4, 4, 4);
    auto *left = new QWidget(this);
    left->setFixedWidth(230);
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    grid_ = new TDataGrid(left);
    grid_->setObjectName(QStringLiteral("dgrdDraw"));
    grid_->SetQueryModel(model_);
    // The double-clicked row index is ignored; ShowSelected reads the model's current row.
    grid_->OnRowDoubleClick = [this](int) { ShowSelected(); };
    lv->addWidget(grid_, 1);
    viewButtons_ = new QWidget(left);
    // Starts empty; AddViewButton places buttons into it.
    new QGridLayout(viewButtons_);
    viewButtons_->layout()->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(viewButtons_);
    auto *strip = new QHBoxLayout;
    // Puts each button in the bottom strip and keeps it from taking focus away from the grid.
    const auto button = [left, strip](const QString &name, const QString &text,
                                      const QString &hint) {
        auto *b = new QToolButton(left);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        strip->addWidget(b);
        return b;
    };
    print_ =
        button(QStringLiteral("spbBook"), QStringLiteral("도면출력"), QStringLiteral("도면출력"));
    show_ =
        button(QStringLiteral("spbSrc"), QStringLiteral("도면보기"), QStringLiteral("도면보기"));
    close_ = button(QStringLiteral("BitBtn1"), QStringLiteral("종료"), QStringLiteral("종료"));
    lv->addLayout(strip);
    body_->addWidget(left);
    connect(show_, &QToolButton::clicked, this, &TDrawingListWindow::ShowSelected);
    connect(print_, &QToolButton::clicked, this, [this] { PrintShown(); });
    connect(close_, &QToolButton::clicked, this, &QWidget::close);
    // The hook is removed again in closeEvent and in the destructor.
    InstallGridWheelHook(this);
    resize(760, 520);
}

TDrawingListWindow::~TDrawingListWindow()
{
    RemoveGridWheelHook(this);
}

void TDrawingListWindow::SetClient(QWidget *Client)
{
    // The client takes the stretch, so it grows while the left list keeps its 230-pixel width.
    body_->addWidget(Client, 1);
}

QToolButton *TDrawingListWindow::AddViewButton(const QString &Name, const QString &Text,
                                               const QString &Hint)
{
    auto *grid = static_cast<QGridLayout *>(viewButtons_->layout());
    auto *b = new QToolButton(viewButtons_);
    b->setObjectName(Name);
    b->setText(Text);
    // An empty hint falls back to the button text.
    b->setToolTip(Hint.isEmpty() ? Text : Hint);
    b->setFocusPolicy(Qt::NoFocus);
    const int n = grid->count();
    // Four buttons per row: the fifth button (n = 4) goes to row 1, column 0.
    grid->addWidget(b, n / 4, n % 4);
    return b;
}

void TDrawingListWindow::OpenList()
{
    model_->Open();
}

void TDrawingListWindow::ShowSelected()
{
    const int row = model_->CurrentRow();
    if (row < 0) return;
    const QString map = context_.State ? context_.State->MapFileName : QString();
    // A map file whose folder is blank stops here before any file search.
    if (MapFolderOf(map).trimmed().isEmpty()) {
        ShowWindowInfo(&context_, QStringLiteral("서버명이 지정되지 않았습니다.!"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TMapFileLookup file = FindMapFile(
        map, folder_, model_->StoredValue(row, QStringLiteral("FILENAME")).toString(), extension_);
    QApplication::restoreOverrideCursor();
    // A refusal message takes precedence over a missing path.
    if (!file.Refused.isEmpty()) {
        ShowWindowError(&context_, file.Refused);
        return;
    }
    if (file.Path.isEmpty()) {
        ShowWindowInfo(&context_, QStringLiteral("도면이 없거나 서버 연결에 문제가 있습니다.!"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool shown = ShowFile(file.Path);
    QApplication::restoreOverrideCursor();
    if (shown) shownFile_ = file.Path;
}

void TDrawingListWindow::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    // Only shows the program itself makes load the drawing; shows reported by the window system,
    // such as a restore, do not reload it.
    if (showOnShow_ && !Event->spontaneous()) ShowSelected();
}

void TDrawingListWindow::closeEvent(QCloseEvent *Event)
{
    // Closes the query before the window, which deletes itself on close, goes away.
    model_->Close();
    RemoveGridWheelHook(this);
    QWidget::closeEvent(Event);
}
