/*
 * Lists the BANK_DRAW rows of one work for either the standard cross-section or the site-plan
 * drawings and shows the chosen DXF file in a CAD view. The constructor builds the view and its
 * toolbar, List binds the river, file-name pattern and work to the list query and reopens it, and
 * the base list window then calls ShowFile for the chosen row and PrintShown to print. The
 * sitePlan_ flag picks the SQL text, the window name, the caption and the file-name pattern, so
 * one class serves both windows.
 */
#include "app/registers/leveedetail/LeveeDrawingWindow.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

#include "app/registers/common/CadDrawingView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "framework/storage/cad/VyDxfReader.h"

namespace {

QString ListSql(bool SitePlan)
{
    // The cross-section list links the work by S_CODE and takes the river
    // as a pattern; the site-plan list links it by S_SCODE, the river exact.
    return SitePlan
               ? QStringLiteral("SELECT * FROM BANK_DRAW WHERE R_STREAM = :VR_STREAM AND "
                                "FILENAME LIKE :VFILE AND S_SCODE LIKE :VS_CODE ORDER BY Int(SEQ)")
               : QStringLiteral("SELECT * FROM BANK_DRAW WHERE R_STREAM LIKE :VR_STREAM AND "
                                "FILENAME LIKE :VFILE AND S_CODE LIKE :VS_CODE ORDER BY Int(SEQ)");
}

}  // namespace

// Each drawing kind gets its own window name, so the cross-section and site-plan windows can be
// open side by side.
QString TLeveeDrawingWindow::NameOf(bool SitePlan)
{
    return SitePlan ? QStringLiteral("frmBK7_IMG2") : QStringLiteral("frmBK7_IMG1");
}

TLeveeDrawingWindow::TLeveeDrawingWindow(TWorkContext &Context, bool SitePlan, QWidget *Parent)
    : TDrawingListWindow(Context, NameOf(SitePlan),
                         SitePlan ? QStringLiteral("제방상세도면 - 용지도")
                                  : QStringLiteral("제방상세도면 - 표준단면도"),
                         ListSql(SitePlan), QStringLiteral("Image/제방상세"),
                         QStringLiteral(".DXF"), Parent),
      sitePlan_(SitePlan)
{
    // Only the site-plan window drops the stays-on-top flag; the cross-section window keeps
    // whatever flags the base window sets.
    if (SitePlan) setWindowFlag(Qt::WindowStaysOnTopHint, false);
    SetShowOnShow(true);
    view_ = new TCadDrawingView(this);
    SetClient(view_);
    // The three mode buttons share one QButtonGroup, which is exclusive by default, so checking
    // one unchecks the others; zoom-in starts checked.
    auto *modes = new QButtonGroup(this);
    const std::pair<const char *, TCadDrawingView::TMode> modeButtons[] = {
        {"확대모드", TCadDrawingView::TMode::ZoomIn},
        {"이동모드", TCadDrawingView::TMode::Pan},
        {"축소모드", TCadDrawingView::TMode::ZoomOut}};
    int i = 0;
    for (const auto &[text, mode] : modeButtons) {
        QToolButton *b =
            AddViewButton(QStringLiteral("spbMode%1").arg(i++), QString::fromUtf8(text));
        b->setCheckable(true);
        b->setChecked(mode == TCadDrawingView::TMode::ZoomIn);
        modes->addButton(b);
        // The mode is copied into the lambda, so each button keeps its own mode after the loop
        // variable is gone.
        connect(b, &QToolButton::clicked, this, [this, m = mode] { view_->SetMode(m); });
    }
    connect(AddViewButton(QStringLiteral("spbAll"), QStringLiteral("전체보기")),
            &QToolButton::clicked, this, [this] { view_->FitAll(); });
    AddViewButton(QStringLiteral("spbLayer"), QStringLiteral("레이어제어"));
    AddViewButton(QStringLiteral("spbOption"), QStringLiteral("환경설정"));
    // Zooming out and then in does not land back at the same scale: 0.7 × 1.3 = 0.91.
    connect(AddViewButton(QStringLiteral("spbZoomOut"), QStringLiteral("축소")),
            &QToolButton::clicked, this, [this] { view_->ZoomBy(0.7); });
    connect(AddViewButton(QStringLiteral("spbZoomIn"), QStringLiteral("확대")),
            &QToolButton::clicked, this, [this] { view_->ZoomBy(1.3); });
}

bool TLeveeDrawingWindow::List(const QString &River, const QString &Work)
{
    // The query is closed before its parameters change, so OpenList runs it again with the new
    // values.
    Query().Close();
    Query().SetParam(QStringLiteral("VR_STREAM"), River);
    // A LIKE pattern on FILENAME; this is the only thing, besides the SQL text, that tells the two
    // drawing kinds apart when they share a river and a work.
    Query().SetParam(QStringLiteral("VFILE"),
                     sitePlan_ ? QStringLiteral("%B%B%") : QStringLiteral("%B%C%"));
    // Work goes into a LIKE, so passing "%" lists every work's drawings of the river.
    Query().SetParam(QStringLiteral("VS_CODE"), Work);
    OpenList();
    return Model()->RowCount() > 0;
}

bool TLeveeDrawingWindow::ShowFile(const QString &Path)
{
    try {
        // Only the reader's EVyCadError is caught, shown in the window and turned into false; any
        // other exception leaves this method.
        view_->SetDrawing(ReadDxfFile(Path));
        return true;
    } catch (const EVyCadError &e) {
        ShowWindowError(&Context(), QString::fromUtf8(e.what()));
        return false;
    }
}

void TLeveeDrawingWindow::PrintShown()
{
    // Without a loaded drawing the print dialog is never shown; cancelling the dialog also prints
    // nothing.
    if (!view_->HasDrawing()) return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter p(&printer);
    // The drawing is rendered into the printer's whole viewport, so the page scale follows the
    // paper and not the screen view.
    view_->Render(p, p.viewport());
}
