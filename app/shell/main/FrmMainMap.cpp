// The main window's map commands, coordinate read-out, wheel zoom,
// selection and action-change dispatch, map image saving, preview and
// printing.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>

#include <cmath>
#include <exception>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

void ReportError(const std::exception &e)
{
    ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("Error"), MB_OK | MB_ICONERROR);
}

// Fixed-point text with the user's decimal point (no thousands separators).
QString UserFixed(double value, int precision, int digits)
{
    QString text = FormatFixed(value, precision, digits);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String(".")) text.replace(QLatin1Char('.'), point);
    return text;
}

}  // namespace

QAction *TfrmMain::ActionNamed(const QString &Name) const
{
    return findChild<QAction *>(Name);
}

void TfrmMain::MapCommand(const QString &hint, const std::function<void()> &effect)
{
    try {
        SetStatusText(hint);
        VyCmdLine1->Clear();
        effect();
    } catch (const std::exception &e) {
        ReportError(e);
    }
}

void TfrmMain::RunCommand(const QString &name, int mapMode)
{
    VyCmdLine1->DoCommand(name);
    AppState().MapMode = uint8_t(mapMode);
}

void TfrmMain::BuildMapActions()
{
    struct Command {
        const char *Name;
        const char *Caption;
        std::function<void()> Effect;
    };
    const Command commands[] = {
        {"actZoomAll", "전체보기", [this] { VyDrawBox1->ZoomToExtension(); }},
        {"actZoomIn", "확대", [this] { RunCommand(QStringLiteral("ZoomIn"), mmZoomClicks); }},
        {"actZoomOut", "축소", [this] { RunCommand(QStringLiteral("ZoomOut"), mmZoomClicks); }},
        {"actZoomWin", "영역확대", [this] { RunCommand(QStringLiteral("ZoomWin"), mmZoomWindow); }},
        {"actRealTimeZoom", "실시간줌",
         [this] { RunCommand(QStringLiteral("REALTIMEZOOM"), mmRealTimeZoom); }},
        {"actPan", "지도이동", [this] { RunCommand(QStringLiteral("SCROLL"), mmPan); }},
        {"actZoomPrevious", "이전보기", [this] { VyDrawBox1->ZoomPrevious(); }},
        {"actFixedZoomOut", "고정비율축소", [this] { VyDrawBox1->ZoomOut(50); }},
        {"actFixedZoomIn", "고정비율확대", [this] { VyDrawBox1->ZoomIn(50); }},
    };
    for (const Command &c : commands) {
        auto *action = new QAction(QString::fromUtf8(c.Caption), this);
        action->setObjectName(QString::fromLatin1(c.Name));
        action->setStatusTip(action->text());
        action->setToolTip(action->text());
        const QString hint = action->text();
        const std::function<void()> effect = c.Effect;
        connect(action, &QAction::triggered, this,
                [this, hint, effect] { MapCommand(hint, effect); });
    }
}

void TfrmMain::MouseMove2D(double wx, double wy)
{
    if (!AppState().MapOpened) return;
    panels_[0]->setText(QStringLiteral(" 지도좌표 : ") + UserFixed(wx, 8, 2) +
                        QStringLiteral("   ") + UserFixed(wy, 8, 2));
    panels_[1]->setText(QStringLiteral(" 도면확대폭  :  ") +
                        UserFixed(VyDrawBox1->CurrentScale(), 8, 0));
}

void TfrmMain::MapWheel(int delta, const QPoint &at)
{
    if (!VyDrawBox1->GIS() || !VyDrawBox1->GIS()->Active() || delta == 0) return;
    try {
        // Forward zooms out by 85 percent per notch about the pointer,
        // backward zooms in; finer wheels zoom by their share of a notch.
        const QPoint p = at - VyDrawBox1->ClientRect().topLeft();
        VyDrawBox1->ZoomAbout(std::pow(100.0 / 85.0, delta / 120.0), p.x(), p.y());
    } catch (const std::exception &e) {
        ReportError(e);
    }
}

void TfrmMain::AfterSelect(TVyBaseLayer *layer, int recno)
{
    switch (AppState().MapMode) {
    case mmInfoSelect:
        if (ShowInfoForEntity) ShowInfoForEntity(layer, recno);
        break;
    case mmLeveeHistory:
        if (SaveLeveeHistory) SaveLeveeHistory(layer, recno);
        break;
    default: break;
    }
}

void TfrmMain::ActionChange()
{
    const QString id = VyCmdLine1->LastActionID;
    auto selectFirstTemp = [this](const QString &formName) {
        QWidget *form = FindForm(formName);
        if (!form) return;
        form->showNormal();
        TVyBaseLayer *layer =
            VyGIS1->Layers() ? VyGIS1->Layers()->LayerByName(QStringLiteral("SELTEMP")) : nullptr;
        if (!layer) return;
        VyDrawBox1->Selection().Add(layer, 1);
        VyDrawBox1->ZoomToLayerRecord(QStringLiteral("SELTEMP"), 1, true, true);
    };
    try {
        if (id == QStringLiteral("하폭연산")) {
            VyCmdLine1->LastActionID.clear();
            if (QWidget *form = FindForm(QStringLiteral("frmAL5"))) {
                form->show();
                if (!ShowRiverWidth || !ShowRiverWidth())
                    ShowMessageBox(QStringLiteral("선택한 영역이 없습니다."),
                                   QString::fromUtf8(SMainCaption), MB_OK | MB_ICONINFORMATION);
            }
        } else if (id == QStringLiteral("지적도연산")) {
            VyCmdLine1->LastActionID.clear();
            selectFirstTemp(QStringLiteral("frmAL7"));
        } else if (id == QStringLiteral("인허가 면적연산")) {
            VyCmdLine1->LastActionID.clear();
            selectFirstTemp(QStringLiteral("frmCA1_2"));
        }
    } catch (const std::exception &e) {
        ReportError(e);
    }
}

void TfrmMain::ToggleReshape(bool checked)
{
    try {
        if (checked)
            VyCmdLine1->DoCommand(QStringLiteral("Reshape"));
        else
            VyCmdLine1->Clear();
    } catch (const std::exception &e) {
        ReportError(e);
    }
    actInsertVertex_->setEnabled(checked);
    actDeleteVertex_->setEnabled(checked);
}

void TfrmMain::SaveMapImage()
{
    QString name = Dialogs().SaveFileName(
        QStringLiteral("이미지 저장"), QString(),
        QStringLiteral("JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|EMF (*.emf)|*.emf"));
    if (name.isEmpty()) return;
    // The dialog's default extension.
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".jpg");
    const QString ext = QLatin1Char('.') + QFileInfo(name).suffix().toLower();
    try {
        VyDrawBox1->WaitForPaint();
        if (ext == QStringLiteral(".bmp"))
            VyDrawBox1->SaveAsBMP(name);
        else if (ext == QStringLiteral(".emf"))
            VyDrawBox1->SaveAsWMF(name, 0, 0);
        else
            VyDrawBox1->SaveAsJPEG(name);
    } catch (const std::exception &e) {
        ReportError(e);
    }
}

void TfrmMain::SetPaperLayoutRunner(std::function<void(bool)> Runner)
{
    RunPaperLayout = std::move(Runner);
    actPreview_->setEnabled(bool(RunPaperLayout));
    actPrint_->setEnabled(bool(RunPaperLayout));
}

void TfrmMain::PreviewMap()
{
    if (!VyGIS1->Active() || !RunPaperLayout) return;
    try {
        VyCmdLine1->Clear();
        RunPaperLayout(false);
    } catch (const std::exception &e) {
        ReportError(e);
    }
}

void TfrmMain::PrintMap()
{
    if (!VyGIS1->Active() || !RunPaperLayout) return;
    try {
        VyCmdLine1->Clear();
        RunPaperLayout(true);
    } catch (const std::exception &e) {
        ReportError(e);
    }
}
