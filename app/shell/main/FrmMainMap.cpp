// The main window's map commands, coordinate read-out, wheel zoom,
// selection and action-change dispatch (through the pick service), map
// image saving, preview and printing.
#include <QAction>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QLabel>
#include <QLocale>
#include <QMenu>

#include <cmath>
#include <exception>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/PickService.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/reshape/VyReshapeEntityAction.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Fixed-point text with the user's decimal point (no thousands separators).
QString UserFixed(double value, int precision, int digits)
{
    // FormatFixed's result is taken as written with '.', and only that character is swapped for
    // the locale's decimal point: with a comma locale, 12.50 becomes 12,50. Precision and digits
    // are passed through unchanged.
    QString text = FormatFixed(value, precision, digits);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String(".")) text.replace(QLatin1Char('.'), point);
    return text;
}

}  // namespace

QAction *TfrmMain::ActionNamed(const QString &Name) const
{
    // findChild searches all descendants, so actions owned by menus, tool bars or the window
    // itself are all found. It returns nullptr when no object has that name. When several share a
    // name, Qt does not say which one is returned.
    return findChild<QAction *>(Name);
}

void TfrmMain::MapCommand(const QString &hint, const std::function<void()> &effect)
{
    // The hint goes to the status bar and the command line is cleared before the effect runs, so
    // any running map action ends first. An exception from any of the three steps shows an error
    // box instead of leaving the triggered slot.
    try {
        SetStatusText(hint);
        VyCmdLine1->Clear();
        effect();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

void TfrmMain::RunCommand(const QString &name, int mapMode)
{
    // The command replaces any pick on the map.
    pick_->SetMapMode(TMapModeValue(mapMode));
    VyCmdLine1->DoCommand(name);
}

void TfrmMain::BuildMapActions()
{
    struct Command {
        const char *Name;
        const char *Caption;
        std::function<void()> Effect;
    };
    // Each row becomes a QAction owned by the window and not placed anywhere. BuildMenus and
    // BuildToolBars fetch these actions by object name through ActionNamed, so this must run
    // before them.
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
        // The row's callable is copied into the slot, so each action keeps its own effect after
        // the local array is gone.
        const std::function<void()> effect = c.Effect;
        connect(action, &QAction::triggered, this,
                [this, hint, effect] { MapCommand(hint, effect); });
    }
}

void TfrmMain::MouseMove2D(double wx, double wy)
{
    // While no map is open, the coordinate and scale panels keep whatever text they had.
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
        // Worked numbers: one forward notch (delta 120) gives a factor of 100/85 ≈ 1.176; one
        // backward notch (−120) gives 0.85; a half notch (60) gives √1.176 ≈ 1.085. The point is
        // first made relative to the client rectangle's top-left corner.
        VyDrawBox1->ZoomAbout(std::pow(100.0 / 85.0, delta / 120.0), p.x(), p.y());
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

void TfrmMain::AfterSelect(TVyBaseLayer *layer, int recno)
{
    try {
        // Selections, clicks and action changes are all handed to the pick service. A failure
        // there shows an error box and does not leave the map's event handler.
        pick_->EntitySelected(layer, recno);
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

void TfrmMain::MapClick(double wx, double wy)
{
    try {
        pick_->Clicked(wx, wy);
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

void TfrmMain::ActionChange()
{
    try {
        pick_->ActionChanged();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
    // This runs even when the pick service threw, so the reshape mark still follows the action
    // stack.
    SyncReshapeMark();
}

void TfrmMain::SyncReshapeMark()
{
    // "꼭지점수정" stays checked only while the reshape action runs: another
    // action, Esc or a finished edit that ended it takes the mark off.
    if (actReshape_->isChecked()) {
        // The whole stack is scanned, not just its top. A reshape action buried under another
        // action keeps the mark on.
        bool reshaping = false;
        for (int i = 0; i < VyCmdLine1->StackCount(); ++i)
            if (dynamic_cast<TReshapeEntityAction *>(VyCmdLine1->StackAction(i))) reshaping = true;
        if (!reshaping) {
            // Signals are blocked so that unchecking does not emit toggled. Otherwise
            // ToggleReshape(false) would clear the command line, so the vertex items are disabled
            // by hand here instead.
            const QSignalBlocker quiet(actReshape_);
            actReshape_->setChecked(false);
            actInsertVertex_->setEnabled(false);
            actDeleteVertex_->setEnabled(false);
        }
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
        ShowErrorBox(e);
    }
    // The vertex items follow the requested check state even when DoCommand or Clear threw.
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
    // Example: "river.BMP" gives ".bmp" and is saved as BMP. Any extension other than .bmp or
    // .emf, ".png" for instance, takes the JPEG branch while the name keeps its own extension.
    const QString ext = QLatin1Char('.') + QFileInfo(name).suffix().toLower();
    try {
        // The view's pending paint is awaited before writing. The .emf choice is saved through
        // SaveAsWMF with both extra arguments 0.
        VyDrawBox1->WaitForPaint();
        if (ext == QStringLiteral(".bmp"))
            VyDrawBox1->SaveAsBMP(name);
        else if (ext == QStringLiteral(".emf"))
            VyDrawBox1->SaveAsWMF(name, 0, 0);
        else
            VyDrawBox1->SaveAsJPEG(name);
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

void TfrmMain::SetPaperLayoutRunner(std::function<void(bool)> Runner)
{
    RunPaperLayout = std::move(Runner);
    // Both items are enabled exactly when a runner is set. Passing an empty function disables them
    // again.
    actPreview_->setEnabled(bool(RunPaperLayout));
    actPrint_->setEnabled(bool(RunPaperLayout));
}

void TfrmMain::PreviewMap()
{
    // With no active map or no runner this returns silently. The command line is cleared before
    // the layout window runs, so a map action in progress ends first; PrintMap does the same with
    // true.
    if (!VyGIS1->Active() || !RunPaperLayout) return;
    try {
        VyCmdLine1->Clear();
        RunPaperLayout(false);
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

void TfrmMain::PrintMap()
{
    if (!VyGIS1->Active() || !RunPaperLayout) return;
    try {
        VyCmdLine1->Clear();
        RunPaperLayout(true);
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}
