/*
 * Two tab pages compute permit areas and find duplicate permit geometry on the open map. The area
 * page sums closed entity areas either over the whole map (WholeMap) or, after the user draws a
 * region through LineClick, only the parts lying inside it (RunClick, then ComputeDrawnArea). Both
 * paths store their sums in permit_ and district_ and show them through ShowTotals. The duplicate
 * page scans the permit layer pair by pair and lists geometry recorded twice. The drawn region
 * lives in the temporary selection layer, which WholeMap, ComputeDrawnArea and closeEvent clear.
 */
#include "app/registers/permits/PermitSearchMap.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/registers/analyses/CadastralOverlay.h"
#include "app/registers/analyses/StructureTally.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/control/VyViewServices.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// These are layer names looked up with MapLayer. Only permit records whose trimmed F_CODE equals
// kPermitCode count as permit areas.
const QString kPermits = QStringLiteral("STV021");
const QString kDistrict = QStringLiteral("STV017");
const QString kPermitCode = QStringLiteral("H08");

// Returns whole-number text with no decimals, so 1234.4 gives "1234". How halves round is left to
// RoundHalfEven.
QString Rounded(double Value)
{
    return QString::number(RoundHalfEven(Value), 'f', 0);
}

// A missing table counts the same as an unknown field. Callers use this to stop before reading
// F_CODE or S_CODE.
bool HasField(TVyBaseLayer &Layer, const QString &Field)
{
    TVyBaseTable *t = Layer.GetDBTable();
    return t && t->FieldNo(Field) > 0;
}

}  // namespace

// The negated comparison also rejects NaN and negative areas. For example, permit 250 and district
// 1000 give 25 and the text "25%", while district 0 gives "%".
QString PermitShareText(double PermitArea, double DistrictArea)
{
    if (!(DistrictArea > 0) || !std::isfinite(DistrictArea)) return QStringLiteral("%");
    return Rounded(PermitArea / DistrictArea * 100.0) + QLatin1Char('%');
}

TfrmCA1_2::TfrmCA1_2(TWorkContext &Context)
    : TAnalysisWindow(Context, QStringLiteral("frmCA1_2"), QStringLiteral("인허가 부도 검색"))
{
    HideRiverChoice();
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));

    auto *areaPage = new QWidget(pages);
    auto *al = new QVBoxLayout(areaPage);
    al->addWidget(new QLabel(QStringLiteral("각 인허가 지역별 면적을 보여 줍니다."), areaPage));
    auto *mode = new QGroupBox(QStringLiteral(" 연산 선택.. "), areaPage);
    auto *ml = new QHBoxLayout(mode);
    rbtnAll = new QRadioButton(QStringLiteral(" 전체"), mode);
    rbtnAll->setObjectName(QStringLiteral("rbtnAll"));
    // Whole-map mode is the default, so the draw button starts disabled and RunClick takes the
    // WholeMap path until rbtnArea is picked.
    rbtnAll->setChecked(true);
    rbtnArea = new QRadioButton(QStringLiteral(" 영역선택"), mode);
    rbtnArea->setObjectName(QStringLiteral("rbtnArea"));
    ml->addWidget(rbtnAll);
    ml->addWidget(rbtnArea);
    btnLine = new QToolButton(mode);
    btnLine->setObjectName(QStringLiteral("btnLine"));
    btnLine->setText(QStringLiteral("영역그리기"));
    btnLine->setEnabled(false);
    ml->addWidget(btnLine);
    al->addWidget(mode);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("인허가 면적"), areaPage), 0, 0);
    lblH08 = PanelLabel(areaPage, QStringLiteral("lblH08"), 120);
    grid->addWidget(lblH08, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("㎡"), areaPage), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("총 하천구역"), areaPage), 1, 0);
    lblTotal = PanelLabel(areaPage, QStringLiteral("lblTotal"), 120);
    grid->addWidget(lblTotal, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("㎡"), areaPage), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("면적 대비"), areaPage), 2, 0);
    lblPer = PanelLabel(areaPage, QStringLiteral("lblPer"), 120);
    grid->addWidget(lblPer, 2, 1);
    al->addLayout(grid);
    auto *btnRun = new QToolButton(areaPage);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnRun->setText(QStringLiteral("계산"));
    al->addWidget(btnRun, 0, Qt::AlignRight);
    al->addStretch(1);
    pages->addTab(areaPage, QStringLiteral("인허가 면적 계산"));

    auto *dupPage = new QWidget(pages);
    auto *dl = new QVBoxLayout(dupPage);
    lbxResult = new QListWidget(dupPage);
    lbxResult->setObjectName(QStringLiteral("lbxResult"));
    dl->addWidget(lbxResult, 1);
    // These hidden lists hold the two serials of each duplicate pair, row for row with lbxResult.
    // DuplicateClick decides whether any duplicates were found by lbxNo1's count.
    lbxNo1 = new QListWidget(dupPage);
    lbxNo1->setObjectName(QStringLiteral("lbxNo1"));
    lbxNo1->hide();
    lbxNo2 = new QListWidget(dupPage);
    lbxNo2->setObjectName(QStringLiteral("lbxNo2"));
    lbxNo2->hide();
    auto *btnOk = new QToolButton(dupPage);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setText(QStringLiteral("검토"));
    dl->addWidget(btnOk, 0, Qt::AlignRight);
    pages->addTab(dupPage, QStringLiteral("중복성 검토"));
    SetBody(pages);
    AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("종료"));

    // Each mode switch clears the shown totals so numbers from the other mode do not stay on
    // screen. Only area mode enables drawing.
    connect(rbtnAll, &QRadioButton::clicked, this, [this] {
        ClearLabels();
        btnLine->setEnabled(false);
    });
    connect(rbtnArea, &QRadioButton::clicked, this, [this] {
        ClearLabels();
        btnLine->setEnabled(true);
    });
    connect(btnLine, &QToolButton::clicked, this, [this] { LineClick(); });
    connect(btnRun, &QToolButton::clicked, this, [this] { RunClick(); });
    connect(btnOk, &QToolButton::clicked, this, [this] { DuplicateClick(); });
    ClearLabels();
    resize(340, 320);
}

void TfrmCA1_2::ClearLabels()
{
    lblH08->clear();
    lblTotal->clear();
    lblPer->setText(QStringLiteral("%"));
}

void TfrmCA1_2::ShowTotals()
{
    lblH08->setText(Rounded(permit_));
    lblTotal->setText(Rounded(district_));
    lblPer->setText(PermitShareText(permit_, district_));
}

void TfrmCA1_2::RunClick()
{
    // Drawn-area mode needs the temporary layer to exist and to hold at least one drawn record
    // before the area is computed. EndPick follows the computation.
    if (rbtnAll->isChecked()) {
        WholeMap();
        return;
    }
    TVyBaseLayer *seltemp = SelTemp();
    if (!seltemp) {
        Info(QStringLiteral("임시레이어가 존재하지 않습니다"));
        return;
    }
    if (seltemp->GetRecordCount() < 1) {
        Info(QStringLiteral("해당영역이 그려지지 않았습니다."));
        return;
    }
    ComputeDrawnArea(QString::fromLatin1(SSelTemp));
    EndPick();
}

void TfrmCA1_2::WholeMap()
{
    ClearLabels();
    TVyBaseLayer *permits = MapLayer(kPermits);
    if (!permits) {
        Info(QStringLiteral("인허가 레이어가 없습니다. 확인하세요!"));
        return;
    }
    // Without F_CODE the search ends silently, leaving the cleared labels.
    if (!HasField(*permits, QStringLiteral("F_CODE"))) return;
    // Any drawn region is cleared first, since the whole-map totals do not use it.
    if (SelTemp() && Context().Links) Context().Links->ClearSelTemp();
    permit_ = district_ = 0;
    // Records are numbered from 1 to the record count. Only closed entities add area, so open
    // lines or points in the layer add nothing.
    for (int32_t n = 1; n <= permits->GetRecordCount(); ++n) {
        if (LayerText(*permits, n, QStringLiteral("F_CODE")).trimmed() != kPermitCode) continue;
        std::unique_ptr<TVyEntity> e = permits->LoadEntityWithRecno(n);
        if (e && e->IsClosed()) permit_ += e->Area();
    }
    // If the district layer is missing, the permit sum stays in permit_ but is never shown,
    // because ShowTotals is skipped.
    TVyBaseLayer *district = MapLayer(kDistrict);
    if (!district) {
        Info(QStringLiteral("하천구역 레이어가 없습니다!"));
        return;
    }
    for (int32_t n = 1; n <= district->GetRecordCount(); ++n) {
        std::unique_ptr<TVyEntity> e = district->LoadEntityWithRecno(n);
        if (e && e->IsClosed()) district_ += e->Area();
    }
    ShowTotals();
}

void TfrmCA1_2::LineClick()
{
    ClearLabels();
    if (!MapOpen()) {
        Info(QStringLiteral("지도가 열려있지 않습니다. 지도를 연후 다시 시작해 주세요"));
        return;
    }
    StartAreaDrawing(mmPermitAreaPick, QStringLiteral("인허가 면적연산"), QString());
}

void TfrmCA1_2::ComputeDrawnArea(const QString &LayerName)
{
    TMapLinks *links = Context().Links;
    TVyGIS *map = Context().Map;
    // Without links or map, or with an empty area layer, nothing is computed and the labels stay
    // as they were.
    if (!links || !map) return;
    std::unique_ptr<TVyEntity> area = AreaRecord(LayerName);
    TVyBaseLayer *areaLayer = MapLayer(LayerName);
    if (!areaLayer || areaLayer->GetRecordCount() < 1) return;
    if (!area || !area->IsClosed()) {
        Info(QStringLiteral("선택영역이 올바르게 그려지지 않았습니다.!"));
        EndPick();
        return;
    }
    // Every return after this point must restore the override cursor, which is why each early exit
    // below restores it before showing its message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto insideArea = [&](const QString &layerName, bool permitsOnly) {
        TVyBaseLayer *layer = MapLayer(layerName);
        double total = 0;
        // Only records that RecordsMeeting reports as meeting the drawn area are visited. Each
        // adds only the part inside the area, as given by AreaInside, and non-finite results are
        // dropped.
        for (int32_t n : RecordsMeeting(*map, *area, layerName)) {
            if (permitsOnly &&
                LayerText(*layer, n, QStringLiteral("F_CODE")).trimmed() != kPermitCode)
                continue;
            std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(n);
            if (!e) continue;
            try {
                const double a = AreaInside(*map, *e, *area);
                if (std::isfinite(a)) total += a;
            } catch (const EVyError &) {
                // A polygon the intersection refuses adds nothing.
            }
        }
        return total;
    };
    // Each layer check must come before its insideArea call, because the lambda uses the MapLayer
    // result without checking it. The district is summed first, so a missing permit layer leaves
    // district_ set but not shown.
    permit_ = district_ = 0;
    if (!MapLayer(kDistrict)) {
        QApplication::restoreOverrideCursor();
        Info(QStringLiteral("하천구역 레이어가 없습니다!"));
        return;
    }
    district_ = insideArea(kDistrict, false);
    if (!MapLayer(kPermits)) {
        QApplication::restoreOverrideCursor();
        Info(QStringLiteral("인허가 레이어가 없습니다!"));
        return;
    }
    permit_ = insideArea(kPermits, true);
    ShowTotals();
    // The drawn region is cleared after the totals are shown, so the next calculation needs a new
    // drawing.
    links->ClearSelTemp();
    QApplication::restoreOverrideCursor();
}

void TfrmCA1_2::DuplicateClick()
{
    TVyBaseLayer *permits = MapLayer(kPermits);
    TVyGIS *map = Context().Map;
    if (!permits || !map) {
        Info(QStringLiteral("인허가 레이어가 없습니다. 확인하세요!"));
        return;
    }
    if (!HasField(*permits, QStringLiteral("F_CODE")) ||
        !HasField(*permits, QStringLiteral("S_CODE"))) {
        Info(QStringLiteral("인허가 레이어 구조가 적합하지 않습니다. 확인하세요!"));
        return;
    }
    lbxResult->clear();
    lbxNo1->clear();
    lbxNo2->clear();
    TVyBaseTable *table = permits->GetDBTable();
    try {
        // Each record a is compared only with records m above it that meet its geometry, so each
        // pair is reported once and no record is matched with itself. Two geometries count as the
        // same only when extent, point count and area are all exactly equal.
        for (int32_t a = 1; a <= permits->GetRecordCount(); ++a) {
            std::unique_ptr<TVyEntity> e = permits->LoadEntityWithRecno(a);
            if (!e) continue;
            e->UpdateExtension();
            for (int32_t m : RecordsMeeting(*map, *e, kPermits)) {
                if (m <= a) continue;
                if (LayerText(*permits, m, QStringLiteral("F_CODE")).trimmed() != kPermitCode)
                    continue;
                std::unique_ptr<TVyEntity> other = permits->LoadEntityWithRecno(m);
                if (!other) continue;
                other->UpdateExtension();
                if (!(other->Extent() == e->Extent()) ||
                    other->Points().Count() != e->Points().Count() || other->Area() != e->Area())
                    continue;
                // The table is positioned on record a before FieldGet reads its S_CODE. The
                // message shows that value untrimmed, while the hidden list gets it trimmed.
                table->SetRecNo(a);
                const QString stored = table->FieldGet(QStringLiteral("S_CODE"));
                const QString serialA = stored.trimmed();
                const QString serialM = LayerText(*permits, m, QStringLiteral("S_CODE")).trimmed();
                lbxResult->addItem(QStringLiteral("ID : ") + stored + QStringLiteral("  ") +
                                   QStringLiteral(" 와 ") + serialM +
                                   QStringLiteral("이 중복됩니다!"));
                lbxNo1->addItem(serialA);
                lbxNo2->addItem(serialM);
                // When a view is present, each match zooms to and blinks the second record of the
                // pair.
                if (TVyDrawBox *view = Context().View) {
                    view->ZoomToLayerRecord(kPermits, m, true, true);
                    BlinkEntityOfRecord(*view, *permits, m);
                }
            }
        }
    } catch (const EVyError &e) {
        Error(QString::fromUtf8(e.what()));
    }
    // The "none found" line is added only when no pair was recorded, including when an error
    // stopped the scan early and kept the rows found so far.
    if (lbxNo1->count() == 0) lbxResult->addItem(QStringLiteral("중복 인허가 지역이 없습니다!"));
}

void TfrmCA1_2::closeEvent(QCloseEvent *Event)
{
    // Any drawn region left in the temporary layer is cleared before the base class handles the
    // close.
    if (SelTemp() && Context().Links) Context().Links->ClearSelTemp();
    TAnalysisWindow::closeEvent(Event);
}

// Makes the window creatable through the window registry under the name frmCA1_2.
USTRAVI_REGISTER_WINDOW("frmCA1_2", [](TWorkContext &c) -> QWidget * { return new TfrmCA1_2(c); })
