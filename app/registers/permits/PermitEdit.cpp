/*
 * A small always-on-top tool window offers four buttons for permit areas on map layer STV021.
 * Input and Select both first run PreparePermitLayer, which leaves STV021 the only selectable
 * layer, current and unlocked. Input then starts a polygon pick, while Select enables the host's
 * object commands. Delete acts on the view's selection after a confirmation. Exit turns the object
 * commands off, and closing locks the map's current layer again and makes it unselectable.
 */
#include "app/registers/permits/PermitEdit.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const QString kPermits = QStringLiteral("STV021");

}  // namespace

TfrmCA3::TfrmCA3(TWorkContext &Context)
    : TAnalysisWindow(Context, QStringLiteral("frmCA3"), QStringLiteral("인허가 편집"))
{
    HideRiverChoice();
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each entry names a button and the member function it runs; the pointer is copied into the
    // lambda because b goes out of scope after the loop.
    const struct {
        const char *Name, *Caption;
        void (TfrmCA3::*Click)();
    } buttons[] = {{"SpeedButton1", "입력", &TfrmCA3::InputClick},
                   {"SpeedButton2", "선택", &TfrmCA3::SelectClick},
                   {"SpeedButton3", "삭제", &TfrmCA3::DeleteClick},
                   {"SpeedButton4", "종료", &TfrmCA3::ExitClick}};
    for (const auto &b : buttons) {
        auto *button = new QToolButton(body);
        button->setObjectName(QString::fromLatin1(b.Name));
        button->setText(QString::fromUtf8(b.Caption));
        button->setMinimumSize(90, 28);
        button->setFocusPolicy(Qt::NoFocus);
        const auto click = b.Click;
        connect(button, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
        layout->addWidget(button);
    }
    SetBody(body);
    resize(120, 160);
}

void TfrmCA3::PreparePermitLayer()
{
    // The wait cursor is restored both on the missing-layer return and at the normal end; a return
    // without restoring it would leave it set.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TVyBaseLayer *layer = MapLayer(kPermits);
    if (!layer) {
        QApplication::restoreOverrideCursor();
        Info(QStringLiteral("인허가 레이어를 찾을 수 없습니다."));
        return;
    }
    // All layers are made unselectable first, so afterwards only the permit layer can be picked.
    if (Context().Links) Context().Links->SetAllLayersSelectable(false);
    TVyBaseLayerInfo *info = layer->LayerInfo();
    if (info) info->SetSelectable(true);
    if (Context().Map) Context().Map->SetCurrentLayerByName(kPermits);
    // The panel's rebuild locks every layer: the permit layer is unlocked
    // after it, so that areas can be drawn on it.
    if (Context().RefreshLayerPanel) Context().RefreshLayerPanel();
    if (info) info->SetSessionLocked(false);
    QApplication::restoreOverrideCursor();
}

void TfrmCA3::InputClick()
{
    if (!MapOpen()) {
        Info(QStringLiteral("지도가 열려있지 않습니다. 지도를 연후 다시시작하세요"));
        return;
    }
    PreparePermitLayer();
    // The pick starts only when the context has a map, and it runs with STV021 already made
    // current by PreparePermitLayer.
    if (Context().Map) {
        TPickRequest pick;
        pick.MapMode = mmPermitInputPick;
        pick.Command = QStringLiteral("Polygon");
        pick.ActionId = QStringLiteral("인허가입력");
        StartPick(std::move(pick));
    }
}

void TfrmCA3::EnableObjectCommands(bool Enabled)
{
    // Host actions are found by caption, so a renamed menu entry would no longer be switched.
    for (const QString &caption : {QStringLiteral("객체속성보기"), QStringLiteral("객체편집")})
        for (QAction *a : HostActions(caption)) a->setEnabled(Enabled);
}

void TfrmCA3::SelectClick()
{
    PreparePermitLayer();
    EnableObjectCommands(true);
    if (Context().CmdLine) Context().CmdLine->Clear();
    if (Context().View) Context().View->setCursor(Qt::ArrowCursor);
}

void TfrmCA3::DeleteClick()
{
    TVyDrawBox *view = Context().View;
    // With no view or an empty selection it returns silently; only OK on the confirmation deletes.
    if (!view || view->Selection().Count() == 0) return;
    if (ShowMessageBox(QStringLiteral("정말 삭제하시겠습니까?"), QStringLiteral("확인"),
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    try {
        view->DeleteSelection();
        view->Repaint();
    } catch (const EVyError &) {
        // A failed delete is reported, and the view is not repainted.
        Info(QStringLiteral("삭제되지 않았습니다!"));
    }
}

void TfrmCA3::ExitClick()
{
    EnableObjectCommands(false);
    close();
}

void TfrmCA3::closeEvent(QCloseEvent *Event)
{
    // Acts on the map's current layer at close, which is STV021 unless another layer was chosen
    // meanwhile, and then rebuilds the layer panel. Without a map, only the base close runs.
    if (TVyGIS *map = Context().Map) {
        if (TVyBaseLayer *current = map->CurrentLayer()) {
            if (TVyBaseLayerInfo *info = current->LayerInfo()) {
                info->SetSelectable(false);
                info->SetSessionLocked(true);
            }
        }
        if (Context().RefreshLayerPanel) Context().RefreshLayerPanel();
    }
    TAnalysisWindow::closeEvent(Event);
}

USTRAVI_REGISTER_WINDOW("frmCA3", [](TWorkContext &c) -> QWidget * { return new TfrmCA3(c); })
