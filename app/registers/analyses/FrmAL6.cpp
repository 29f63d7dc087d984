/*
 * A radius search around a clicked map point. SelectClick checks the radius and the map, hides the
 * window and starts a circle pick. The click callback is deferred to the event loop and then calls
 * SelectCircle. SelectCircle draws a circle of the entered radius on SELTEMP, counts the features
 * of each StructureLayers layer that meet it into tally_, shows the counts in panel_, zooms to the
 * selection and blinks the features it found. The panel's OnResult opens the shared result window
 * for the chosen kind.
 */
#include "app/registers/analyses/FrmAL6.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/registers/analyses/StructureCountPanel.h"
#include "app/registers/analyses/StructureResult.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyViewServices.h"
#include "framework/view/views/VyDrawBox.h"

TfrmAL6::TfrmAL6(TWorkContext &Context)
    : TAnalysisWindow(Context, QStringLiteral("frmAL6"), QStringLiteral("부속물 위치현황"))
{
    HideRiverChoice();
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *hint = new QLabel(
        QStringLiteral(
            " 마우스로 지도를 클릭하면 설정된 반경내의 부속물들이 선택갯수와 함께 표시됩니다"),
        body);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("검색반경(m)"), body), 0, 0);
    edtDist = new QLineEdit(QStringLiteral("100"), body);
    edtDist->setObjectName(QStringLiteral("edtDist"));
    // Only whole numbers from 0 to 1e9 can be typed, but the validator still lets the field be
    // empty, which is why SelectClick checks for a blank radius.
    edtDist->setValidator(new QIntValidator(0, 1000000000, edtDist));
    edtDist->setAlignment(Qt::AlignRight);
    top->addWidget(edtDist, 0, 1);
    auto *btnSelect = new QToolButton(body);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setText(QStringLiteral("선택"));
    btnSelect->setToolTip(QStringLiteral("선택"));
    top->addWidget(btnSelect, 0, 2);
    aniCircle = new QLabel(body);
    aniCircle->setObjectName(QStringLiteral("aniCircle"));
    top->addWidget(aniCircle, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("X :"), body), 1, 0);
    txtX = PanelLabel(body, QStringLiteral("txtX"), 100);
    top->addWidget(txtX, 1, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Y :"), body), 2, 0);
    txtY = PanelLabel(body, QStringLiteral("txtY"), 100);
    top->addWidget(txtY, 2, 1, 1, 2);
    layout->addLayout(top);

    panel_ = new TStructureCountPanel(body);
    layout->addWidget(panel_);

    SetBody(body);
    AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("종료"));

    connect(btnSelect, &QToolButton::clicked, this, [this] { SelectClick(); });
    // The panel passes an empty kind when no result item is chosen; the user is prompted and no
    // result window is opened.
    panel_->OnResult = [this](const QString &kind) {
        if (kind.isEmpty())
            Info(QStringLiteral("결과항목을 선택하세요!"));
        else
            ShowStructureResult(this->Context(), kind, QStringLiteral("부속물 위치현황 결과 조회"));
    };
    resize(300, 520);
}

TfrmAL6::~TfrmAL6() = default;

void TfrmAL6::SelectClick()
{
    if (edtDist->text().trimmed().isEmpty()) {
        Info(QStringLiteral("검색 반경을 입력하세요!"));
        return;
    }
    if (!MapOpen()) {
        Info(QStringLiteral("지도가 열려있지 않습니다. 지도를 연후 다시시작해 주세요"));
        return;
    }
    if (Context().Links) Context().Links->ClearSelTemp();
    // The result window from an earlier search is hidden so that it does not cover the map during
    // the pick.
    if (TfrmAL9_Result *r = StructureResultWindow()) r->hide();
    if (Context().View) Context().View->setCursor(Qt::PointingHandCursor);
    QPointer<TfrmAL6> self(this);
    TPickRequest pick;
    pick.MapMode = mmCirclePick;
    pick.Command = QStringLiteral("CIRCLESEL");
    pick.ActionId = QStringLiteral("부속물위치현황");
    // The click ends the circle command; the analysis runs once the view
    // has finished with the click.
    pick.Clicked = [self](double x, double y) {
        // The click is handled on the next event-loop pass, after the view has finished with it.
        // The QPointer drops the work if the window was destroyed in the meantime.
        QTimer::singleShot(0, self, [self, x, y] {
            if (!self) return;
            if (self->Context().CmdLine) self->Context().CmdLine->Clear();
            // Only EVyError is caught here; on that error the pick is ended. The window is shown
            // again on both paths.
            try {
                self->SelectCircle(x, y);
            } catch (const EVyError &e) {
                self->Error(QString::fromUtf8(e.what()));
                self->EndPick();
            }
            self->show();
        });
    };
    StartPick(std::move(pick));
    hide();
}

bool TfrmAL6::SelectCircle(double X, double Y)
{
    TVyGIS *map = Context().Map;
    TMapLinks *links = Context().Links;
    if (!map || !links) return false;
    aniCircle->setText(QStringLiteral("검색중..."));
    txtX->setText(QString::asprintf("%10.2f", X));
    txtY->setText(QString::asprintf("%10.2f", Y));
    // The radius sets the circle's bounding box. For example, r = 100 at (500, 300) gives the
    // corners (400, 200) and (600, 400).
    const double r = edtDist->text().trimmed().toDouble();

    if (!links->PrepareSelTemp()) {
        Error(links->LastMessage());
        return false;
    }
    TVyBaseLayer *seltemp = SelTemp();
    if (!seltemp) return false;
    // SELTEMP is made current and unlocked, then emptied, so that the new circle is its only
    // record.
    MakeCurrentUnlocked(*seltemp);
    links->EmptySelTemp();

    TVyEllipse circle(TVyPoint{X - r, Y - r}, TVyPoint{X + r, Y + r});
    if (TVyBrushTool *b = circle.BrushTool()) {
        b->ForeColor = 0x00FF00;  // lime
        b->BackColor = 0;
        b->Pattern = 3;
    }
    if (TVyPenTool *p = circle.PenTool()) {
        p->Color = 255;  // red
        p->Style = 3;
        p->Width = 2.0;
    }
    // The circle is read back from the layer by its new record number. The stored shape is the one
    // passed to the counting and meeting tests.
    const int32_t recno = seltemp->AddEntity(&circle);
    std::unique_ptr<TVyEntity> shape = seltemp->LoadEntityWithRecno(recno);
    if (!shape) return false;
    TVyDrawBox *view = Context().View;
    if (view) view->Selection().Add(seltemp, recno);

    // The tally is reset for each click, so counts from an earlier circle never add to this one.
    tally_.Clear();
    TVyGroupEntity group;
    for (const QString &name : StructureLayers()) {
        TVyBaseLayer *layer = MapLayer(name);
        if (!layer) return false;
        // The same stored circle both counts the layer's features and collects them into the blink
        // group.
        tally_.CountMeeting(*map, *shape, name);
        for (int32_t n : RecordsMeeting(*map, *shape, name))
            if (std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(n))
                group.Add(std::move(e));
    }
    panel_->Show(tally_);

    if (view) {
        const TVyRect box = SelectionExtent();
        if (!(box == EmptyRect)) {
            // The margin is the larger side of the selection box, rounded. For example, a 200 by
            // 150 box gets m = 200, so the view spans 600 by 550 around it.
            const double m = std::round(std::max(box.X2 - box.X1, box.Y2 - box.Y1));
            view->SetViewTo({box.X1 - m, box.Y1 - m, box.X2 + m, box.Y2 + m});
        }
        view->setCursor(Qt::ArrowCursor);
    }
    aniCircle->clear();
    // Blinking happens only when at least one feature met the circle; the blink rate is taken from
    // the map links first.
    if (view && group.Count() > 0) {
        group.UpdateExtension();
        view->BlinkRate = links->BlinkRate;
        if (links->OnBlink) links->OnBlink(group);
        BlinkEntity(*view, group);
    }
    // The pick ends only when the analysis ran to completion; the early returns above leave it
    // running.
    EndPick();
    return true;
}

void TfrmAL6::closeEvent(QCloseEvent *Event)
{
    // The circle on SELTEMP is removed when the window closes, but only while a map is open.
    if (MapOpen() && Context().Links) Context().Links->ClearSelTemp();
    TAnalysisWindow::closeEvent(Event);
}

USTRAVI_REGISTER_WINDOW("frmAL6", [](TWorkContext &c) -> QWidget * { return new TfrmAL6(c); })
