/*
 * Measures how much of each cadastral parcel lies inside an area. The area is either a zone record
 * chosen from the district grid or a shape the user draws. Choosing or drawing puts the area on
 * SELTEMP. RunOverlay then intersects it with the parcel layer through ComputeOverlay and fills
 * sgrdResult, where row 0 holds the header. qryDistrict feeds the zones_ grid model, and
 * TypeChange rebuilds it whenever the kind or river combo changes. The hidden lbxSCode keeps the
 * parcel record numbers in result order, and ResultDoubleClick uses them to blink a parcel.
 */
#include "app/registers/analyses/FrmAL7.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/searches/SearchAddress.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VySelection.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/control/VyViewServices.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// The parcel layer: RunOverlay intersects the area with it and ResultDoubleClick blinks its
// records.
const QString kParcels = QStringLiteral("STV023");

// DONG is joined twice, as A for the start address and B for the end address. Both are left joins,
// so a district with no address match still appears. All three filters use LIKE, so a '%'
// parameter matches every value.
QString DistrictSql()
{
    const TAddressFields start = StartAddress(QStringLiteral("D"), QStringLiteral("A"));
    const TAddressFields end = EndAddress(QStringLiteral("D"), QStringLiteral("B"));
    return QStringLiteral(
               "SELECT D.R_STREAM, D.F_CODE, D.S_CODE, D.NAME, D.APP_DATE, D.GOSI, %1 AS 기점, "
               "%2 AS 종점, D.L_DIST, D.AREA, D.ROW_SORT, D.MAP_NUM, D.DISCRIPT, D.LR_CODE "
               "FROM DISTRICT D LEFT JOIN DONG A ON D.DCODE_S = A.D_CODE "
               "LEFT JOIN DONG B ON D.DCODE_E = B.D_CODE "
               "WHERE D.R_STREAM LIKE :VR_STREAM AND D.F_CODE LIKE :VF_CODE "
               "AND D.S_CODE LIKE :VS_CODE ORDER BY D.F_CODE, VAL(D.S_CODE)")
        .arg(AddressSql(start), AddressSql(end));
}

}  // namespace

// Several kinds share one layer. A name that is not in the table gives an empty string, and
// ChooseZone then reports that no zone was found. Leading and trailing spaces are ignored.
QString ZoneLayerOfKind(const QString &KindName)
{
    static const QHash<QString, QString> layers = {
        {QStringLiteral("하천구역"), QStringLiteral("STV017")},
        {QStringLiteral("연안구역"), QStringLiteral("STV017")},
        {QStringLiteral("하천예정지"), QStringLiteral("STV018")},
        {QStringLiteral("기존폐천부지"), QStringLiteral("STV019")},
        {QStringLiteral("신생폐천부지"), QStringLiteral("STV019")},
        {QStringLiteral("기존고수부지"), QStringLiteral("STV020")},
        {QStringLiteral("신생고수부지"), QStringLiteral("STV020")},
        {QStringLiteral("인허가지역"), QStringLiteral("STV021")},
        {QStringLiteral("허가구역"), QStringLiteral("STV021")},
        {QStringLiteral("금지구역"), QStringLiteral("STV021")},
        {QStringLiteral("홍수범람구역"), QStringLiteral("STV022")},
    };
    return layers.value(KindName.trimmed());
}

TfrmAL7::TfrmAL7(TWorkContext &Context)
    : TAnalysisWindow(Context, QStringLiteral("frmAL7"), QStringLiteral("지적도연산"))
{
    // The query gets a database only when data is present; TypeChange still runs and reports
    // through Error if opening fails.
    if (Context.Data) qryDistrict.SetDatabase(&Context.Data->dBase);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *banner =
        new QLabel(QStringLiteral("하천구역 및 사용자 지정 영역면적을 가져옵니다."), body);
    banner->setFrameShape(QFrame::Panel);
    banner->setFrameShadow(QFrame::Sunken);
    layout->addWidget(banner);

    auto *kind = new QHBoxLayout;
    kind->addWidget(new QLabel(QStringLiteral("구역구분"), body));
    cbxType = new QComboBox(body);
    cbxType->setObjectName(QStringLiteral("cbxType"));
    kind->addWidget(cbxType, 1);
    layout->addLayout(kind);

    zones_ = new TQueryTableModel(this);
    zones_->SetDataModule(Context.Data);
    zones_->SetQuery(&qryDistrict);
    // The displayed kind column is a lookup of F_CODE through qryDistrict_Code, and ChooseZone
    // reads this displayed text to pick the layer.
    zones_->SetLookUps({{QStringLiteral("구역구분Code"), QStringLiteral("F_CODE"),
                         QStringLiteral("qryDistrict_Code")}});
    zones_->SetColumns({{QStringLiteral("구역구분Code"), QStringLiteral("구역구분"), 80},
                        {QStringLiteral("NAME"), QStringLiteral("명칭"), 130},
                        {QStringLiteral("기점"), QStringLiteral("기점"), 150},
                        {QStringLiteral("종점"), QStringLiteral("종점"), 150}});
    dgrdDistrict = new TDataGrid(body);
    dgrdDistrict->setObjectName(QStringLiteral("dgrdDistrict"));
    dgrdDistrict->SetQueryModel(zones_);
    dgrdDistrict->ApplyColumns();
    dgrdDistrict->OnError = [this](const QString &t) { Error(t); };
    dgrdDistrict->OnRowDoubleClick = [this](int row) { ChooseZone(row); };
    layout->addWidget(dgrdDistrict, 1);

    // Three rows to start: row 0 is the header written by ClearResult, and RunOverlay resizes the
    // grid to fit its rows.
    sgrdResult = new QTableWidget(3, 4, body);
    sgrdResult->setObjectName(QStringLiteral("sgrdResult"));
    sgrdResult->horizontalHeader()->hide();
    sgrdResult->verticalHeader()->hide();
    sgrdResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgrdResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    const int widths[] = {110, 110, 110, 90};
    for (int c = 0; c < 4; ++c) sgrdResult->setColumnWidth(c, widths[c]);
    connect(sgrdResult, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { ResultDoubleClick(row); });
    layout->addWidget(sgrdResult, 1);
    // Never shown; entry i holds the parcel record number for grid row i + 1.
    lbxSCode = new QListWidget(body);
    lbxSCode->setObjectName(QStringLiteral("lbxSCode"));
    lbxSCode->hide();
    pbar = new QProgressBar(body);
    pbar->setObjectName(QStringLiteral("pbar"));
    pbar->setValue(0);
    layout->addWidget(pbar);
    SetBody(body);

    QToolButton *btnLine = AddToolButton(QStringLiteral("btnLine"), QStringLiteral("영역입력"));
    QToolButton *btnRun = AddToolButton(QStringLiteral("btnRun"), QStringLiteral("연산시작"));
    AddCloseButton(QStringLiteral("BitBtn1"), QStringLiteral("종료"));
    connect(btnLine, &QToolButton::clicked, this, [this] { LineClick(); });
    connect(btnRun, &QToolButton::clicked, this, [this] { RunClick(); });

    FillRivers();
    // The kinds of zones, without "미지정" and "기타".
    cbxType->addItem(QStringLiteral("전체"));
    // Kinds come from code group 04. If the read fails, the error is shown and the combo keeps
    // only its first entry.
    if (Context.Data && Context.Data->dBase.Connected()) {
        TVyQuery q(&Context.Data->dBase);
        try {
            q.SetSQL(QStringLiteral(
                "SELECT CODE_NAME FROM CODETABLE WHERE GUBUN = :GUBUN ORDER BY CODE"));
            q.SetParam(QStringLiteral("GUBUN"), QStringLiteral("04"));
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                const QString name = q.AsString(QStringLiteral("CODE_NAME"));
                if (name != QStringLiteral("미지정") && name != QStringLiteral("기타"))
                    cbxType->addItem(name);
            }
        } catch (const EVyError &e) {
            Error(QString::fromUtf8(e.what()));
        }
    }
    ClearResult();
    // A change of either kind or river re-runs the district query. The direct call below loads the
    // grid for the first time.
    connect(cbxType, &QComboBox::currentIndexChanged, this, [this] { TypeChange(); });
    connect(RiverCombo(), &QComboBox::currentIndexChanged, this, [this] { TypeChange(); });
    TypeChange();
    resize(480, 640);
}

void TfrmAL7::CloseQueries()
{
    zones_->Close();
}

// The chosen kind becomes its code in group 04; the first entry or an empty text becomes '%',
// which matches every kind. S_CODE is never filtered.
void TfrmAL7::TypeChange()
{
    // Any earlier zone selection on the map is cleared before the grid is reloaded.
    if (Context().View) Context().View->Selection().ClearAndRepaint();
    const QString kind = cbxType->currentText();
    const QString code = kind == QStringLiteral("전체") || kind.isEmpty()
                             ? QStringLiteral("%")
                             : GetCodeByName(QStringLiteral("04"), kind);
    try {
        qryDistrict.Close();
        qryDistrict.SetSQL(DistrictSql());
        qryDistrict.SetParam(QStringLiteral("VR_STREAM"), ComboRiver());
        qryDistrict.SetParam(QStringLiteral("VF_CODE"), code);
        qryDistrict.SetParam(QStringLiteral("VS_CODE"), QStringLiteral("%"));
        zones_->Open();
    } catch (const EVyError &e) {
        Error(QString::fromUtf8(e.what()));
    }
}

// Only the header row is rebuilt; lbxSCode is cleared too, so the record numbers stay in step with
// the emptied grid.
void TfrmAL7::ClearResult()
{
    sgrdResult->clearContents();
    sgrdResult->setRowCount(3);
    const QStringList header = {QStringLiteral("지     번"), QStringLiteral("전체영역(㎡)"),
                                QStringLiteral("포함영역(㎡)"), QStringLiteral("포함비율(%)")};
    for (int c = 0; c < 4; ++c) {
        auto *item = new QTableWidgetItem(header[c]);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(palette().button());
        sgrdResult->setItem(0, c, item);
    }
    lbxSCode->clear();
}

void TfrmAL7::LineClick()
{
    if (!MapOpen()) {
        Info(QStringLiteral("지도가 열려있지 않습니다. 지도를 연후 다시시작해 주세요"));
        return;
    }
    // The old result is cleared only when drawing actually starts; otherwise the helper has shown
    // the given message.
    if (StartAreaDrawing(mmCadastralAreaPick, QStringLiteral("지적도연산"),
                         QStringLiteral("임시레이어가 생성되지않았습니다. 관리자에게 문의하세요!")))
        ClearResult();
}

void TfrmAL7::ChooseZone(int Row)
{
    TMapLinks *links = Context().Links;
    // Row is -1 when no grid row was hit.
    if (Row < 0 || !links) return;
    if (!links->PrepareSelTemp()) {
        Error(links->LastMessage());
        return;
    }
    const QString layer = ZoneLayerOfKind(zones_->Text(Row, QStringLiteral("구역구분Code")));
    const QString river = zones_->StoredValue(Row, QStringLiteral("R_STREAM")).toString();
    const QString serial = zones_->StoredValue(Row, QStringLiteral("S_CODE")).toString();
    const QString kind = zones_->StoredValue(Row, QStringLiteral("F_CODE")).toString();
    // The zone is looked up on its kind's layer by river, serial and kind code; an unknown kind
    // skips the lookup.
    bool found =
        !layer.isEmpty() &&
        links->SelectByThreeKeys(layer, QStringLiteral("R_STREAM"), QStringLiteral("S_CODE"),
                                 QStringLiteral("F_CODE"), river, serial, kind);
    TVyBaseLayer *seltemp = SelTemp();
    if (found && seltemp && Context().View) {
        links->SetLayerVisible(layer, true);
        TVySelection &sel = Context().View->Selection();
        std::unique_ptr<TVyEntity> zone;
        // The first selected item that has a record supplies the zone, and a copy of it is added
        // to SELTEMP as the area for RunOverlay.
        for (int i = 0; i < sel.Count() && !zone; ++i)
            if (sel.Items(i)->Recnos.Count() > 0)
                zone = sel.Items(i)->Layer->LoadEntityWithRecno(sel.Items(i)->Recnos[0]);
        found = zone != nullptr;
        if (zone) {
            MakeCurrentUnlocked(*seltemp);
            seltemp->AddEntity(zone.get());
        }
    }
    // The same message covers an unknown kind, a failed lookup and a selection with no record.
    if (!found) Info(QStringLiteral("해당 지역이 없습니다!"));
    ClearResult();
}

void TfrmAL7::RunClick()
{
    // The wording of the messages depends on whether the user is currently drawing an area or was
    // expected to choose one.
    const bool drawing = AppState().MapMode == mmCadastralAreaPick;
    TVyBaseLayer *seltemp = SelTemp();
    if (!seltemp) {
        Info(drawing ? QStringLiteral("임시레이어가 존재하지 않습니다")
                     : QStringLiteral("해당지역을 선택하거나 입력하세요!"));
        return;
    }
    if (seltemp->GetRecordCount() < 1) {
        Info(drawing ? QStringLiteral("해당영역이 그려지지 않았습니다.")
                     : QStringLiteral("해당지역을 선택하거나 입력하세요!"));
        return;
    }
    RunOverlay(QString::fromLatin1(SSelTemp));
    EndPick();
}

void TfrmAL7::RunOverlay(const QString &LayerName)
{
    TVyGIS *map = Context().Map;
    if (!map) return;
    // The checks run in this order: the area layer has a record, the parcel layer exists, and the
    // area is a closed shape. Only the last failure ends the pick.
    std::unique_ptr<TVyEntity> area = AreaRecord(LayerName);
    TVyBaseLayer *areaLayer = MapLayer(LayerName);
    if (!areaLayer || areaLayer->GetRecordCount() < 1) return;
    if (!MapLayer(kParcels)) {
        Info(QStringLiteral("지적도 레이어가 없습니다!"));
        return;
    }
    if (!area || !area->IsClosed()) {
        Info(QStringLiteral("선택영역이 올바르게 그려지지 않았습니다.!"));
        EndPick();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClearResult();
    pbar->setValue(0);
    try {
        // Each progress report sets both the maximum and the value, so the bar follows the count
        // ComputeOverlay gives.
        result_ = ComputeOverlay(*map, *area, kParcels, [this](int done, int count) {
            pbar->setMaximum(count);
            pbar->setValue(done);
        });
    } catch (const EVyError &e) {
        result_ = {};
        result_.Error = QString::fromUtf8(e.what());
    }
    const std::vector<QStringList> rows = OverlayGridRows(result_);
    // One extra row keeps row 0 for the header; data rows start at row 1.
    sgrdResult->setRowCount(int(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(rows[r].value(c));
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
            sgrdResult->setItem(int(r) + 1, c, item);
        }
    // Record numbers follow result_.Rows; ResultDoubleClick reads entry Row - 1, so the rows past
    // the last entry are never matched.
    for (const TOverlayRow &row : result_.Rows) lbxSCode->addItem(QString::number(row.Recno));
    // The area stays as record 1; everything drawn after it goes.
    for (int32_t n = areaLayer->GetRecordCount(); n > 1; --n) areaLayer->DeleteEntity(n);
    if (Context().View) Context().View->Repaint();
    QApplication::restoreOverrideCursor();
    showNormal();
    if (!result_.Error.isEmpty()) Error(result_.Error);
}

void TfrmAL7::ResultDoubleClick(int Row)
{
    // For example, a double click on grid row 1 reads lbxSCode entry 0; row 0 gives -1 and is
    // ignored.
    const int dataRow = Row - 1;
    if (dataRow < 0 || dataRow >= lbxSCode->count()) return;  // the header, the total row
    TVyBaseLayer *parcels = MapLayer(kParcels);
    if (!parcels || !Context().View) return;
    // The parcel layer is made selectable before the parcel is blinked.
    if (parcels->LayerInfo()) parcels->LayerInfo()->SetSelectable(true);
    BlinkEntityOfRecord(*Context().View, *parcels, lbxSCode->item(dataRow)->text().toInt());
}

void TfrmAL7::closeEvent(QCloseEvent *Event)
{
    // Whatever area was left on SELTEMP is removed when the window closes, while a map is open.
    if (MapOpen() && Context().Links) Context().Links->ClearSelTemp();
    TAnalysisWindow::closeEvent(Event);
}

USTRAVI_REGISTER_WINDOW("frmAL7", [](TWorkContext &c) -> QWidget * { return new TfrmAL7(c); })
