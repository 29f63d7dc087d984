/*
 * Finds the structures near one levee. The levee is named either from the BANK list or by picking
 * it on the map, and its records in STV012 are then selected through their three keys. Around each
 * selected record, a buffer of the typed distance is drawn into SELTEMP and counted against the
 * structure layers through the tally. The panel shows the counts, and asking it for a kind opens
 * the structure result window. SELTEMP is cleared at the start of each buffer run and when the
 * window closes, and closing also closes the result window.
 */
#include "app/registers/analyses/FrmAL9.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/analyses/StructureCountPanel.h"
#include "app/registers/analyses/StructureResult.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/spatial/VyBuffer.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// The levee layer. It is the only selectable layer while picking, and its selected records are the
// ones buffered.
const QString kLevees = QStringLiteral("STV012");
// Points on each rounded end of a buffer (always rounded, whatever the
// preferences say of joints).
constexpr int kBufferEndPoints = 4;

}  // namespace

TfrmAL9::TfrmAL9(TWorkContext &Context)
    : TAnalysisWindow(Context, QStringLiteral("frmAL9"),
                      QStringLiteral("버퍼링 연산(인접시설물 찾기)"))
{
    HideRiverChoice();
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("제 방 명"), body), 0, 0);
    cbxBank = new QComboBox(body);
    cbxBank->setObjectName(QStringLiteral("cbxBank"));
    top->addWidget(cbxBank, 0, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("직접선택"), body), 1, 0);
    txtBank = new QLineEdit(body);
    txtBank->setObjectName(QStringLiteral("txtBank"));
    // The field is read-only, so only a map pick fills it. When it holds text, BufferClick uses it
    // ahead of the combo.
    txtBank->setReadOnly(true);
    top->addWidget(txtBank, 1, 1);
    auto *SpeedButton1 = new QToolButton(body);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("선택"));
    SpeedButton1->setToolTip(QStringLiteral("지도에서 직접 선택"));
    top->addWidget(SpeedButton1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("거리(m)"), body), 2, 0);
    edtDist = new QLineEdit(body);
    edtDist->setObjectName(QStringLiteral("edtDist"));
    // Accepts whole metres from 0 to 1,000,000,000. An empty field still passes the validator, so
    // BufferClick checks for it.
    edtDist->setValidator(new QIntValidator(0, 1000000000, edtDist));
    edtDist->setAlignment(Qt::AlignRight);
    top->addWidget(edtDist, 2, 1);
    auto *btnBuffer = new QToolButton(body);
    btnBuffer->setObjectName(QStringLiteral("btnBuffer"));
    btnBuffer->setText(QStringLiteral("버퍼계산"));
    btnBuffer->setToolTip(QStringLiteral("버퍼계산"));
    top->addWidget(btnBuffer, 2, 2);
    // Shows 계산중... while BufferClick works and is cleared when it stops.
    aniBuffer = new QLabel(body);
    aniBuffer->setObjectName(QStringLiteral("aniBuffer"));
    top->addWidget(aniBuffer, 3, 1);
    layout->addLayout(top);

    panel_ = new TStructureCountPanel(body);
    layout->addWidget(panel_);

    SetBody(body);
    AddCloseButton(QStringLiteral("BitBtn1"), QStringLiteral("종료"));

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { DirectSelectClick(); });
    connect(btnBuffer, &QToolButton::clicked, this, [this] { BufferClick(); });
    // An empty kind means no result row is chosen in the panel. Otherwise, the result window opens
    // for that kind with an empty second argument.
    panel_->OnResult = [this](const QString &kind) {
        if (kind.isEmpty())
            Info(QStringLiteral("결과항목을 선택하세요!"));
        else
            ShowStructureResult(this->Context(), kind, QString());
    };
    FillBanks();
    resize(320, 540);
}

TfrmAL9::~TfrmAL9() = default;

void TfrmAL9::FillBanks()
{
    cbxBank->clear();
    // Without a connected database, the combo stays empty.
    if (!Context().Data || !Context().Data->dBase.Connected()) return;
    TVyQuery q(&Context().Data->dBase);
    try {
        q.SetSQL(QStringLiteral("SELECT DISTINCT NAME FROM BANK WHERE R_STREAM LIKE :VR_STREAM "
                                "AND NAME IS NOT NULL AND NAME <> '' ORDER BY NAME"));
        const QString river = AppState().CurrentRiverCode;
        // An empty current river becomes %, so the LIKE matches every river. The names come back
        // distinct, non-empty and sorted.
        q.SetParam(QStringLiteral("VR_STREAM"), river.isEmpty() ? QStringLiteral("%") : river);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) cbxBank->addItem(q.AsString(QStringLiteral("NAME")));
    } catch (const EVyError &e) {
        Error(QString::fromUtf8(e.what()));
    }
    // Index -1 leaves no bank chosen, so BufferClick ignores the combo until the user picks an
    // item.
    cbxBank->setCurrentIndex(-1);
}

// Clears the previous name, makes STV012 the only selectable layer and starts a levee pick with
// the window hidden. The callback holds a QPointer, so it does nothing if the window was destroyed
// during the pick. The window comes back and the pick ends only when SelectBank finds a name;
// otherwise the window stays hidden.
void TfrmAL9::DirectSelectClick()
{
    txtBank->clear();
    if (!MapOpen()) return;
    TMapLinks *links = Context().Links;
    if (Context().View) Context().View->Selection().ClearAndRepaint();
    if (links) {
        links->SetAllLayersSelectable(false);
        links->SetLayerSelectable(kLevees, true);
    }
    if (Context().CmdLine) Context().CmdLine->Clear();
    if (Context().View) Context().View->setCursor(Qt::ArrowCursor);
    QPointer<TfrmAL9> self(this);
    TPickRequest pick;
    pick.MapMode = mmLeveePick;
    pick.Selected = [self](TVyBaseLayer *, int) {
        if (!self) return;
        if (self->SelectBank()) {
            self->EndPick();
            self->show();
        }
    };
    StartPick(std::move(pick));
    hide();
}

bool TfrmAL9::SelectBank()
{
    TVyDrawBox *view = Context().View;
    if (!view || !Context().Data) return false;
    TVySelection &sel = view->Selection();
    // Only the first selected record that loads is examined. If its table lacks R_STREAM, F_CODE
    // or S_CODE, or BANK has no row with its three values, the method returns false without trying
    // later records.
    for (int i = 0; i < sel.Count(); ++i) {
        TVySelectionLayer *entry = sel.Items(i);
        for (int k = 0; k < entry->Recnos.Count(); ++k) {
            const int32_t recno = entry->Recnos[k];
            if (!entry->Layer->LoadEntityWithRecno(recno)) continue;
            TVyBaseTable *table = entry->Layer->GetDBTable();
            if (!table || table->FieldNo(QStringLiteral("R_STREAM")) <= 0 ||
                table->FieldNo(QStringLiteral("F_CODE")) <= 0 ||
                table->FieldNo(QStringLiteral("S_CODE")) <= 0)
                return false;
            TVyQuery q(&Context().Data->dBase);
            q.SetSQL(QStringLiteral("SELECT NAME FROM BANK WHERE R_STREAM = :R AND F_CODE = :F "
                                    "AND S_CODE = :S"));
            q.SetParam(QStringLiteral("R"),
                       LayerText(*entry->Layer, recno, QStringLiteral("R_STREAM")));
            q.SetParam(QStringLiteral("F"),
                       LayerText(*entry->Layer, recno, QStringLiteral("F_CODE")));
            q.SetParam(QStringLiteral("S"),
                       LayerText(*entry->Layer, recno, QStringLiteral("S_CODE")));
            try {
                q.Open();
            } catch (const EVyError &e) {
                Error(QString::fromUtf8(e.what()));
                return false;
            }
            if (q.IsEmpty()) return false;
            // When several BANK rows match, the name is read from the row the query stands on
            // after Open.
            txtBank->setText(q.AsString(QStringLiteral("NAME")));
            return true;
        }
    }
    return false;
}

void TfrmAL9::BufferClick()
{
    if (!MapOpen()) {
        Info(QStringLiteral("지도가 열려있지 않습니다. 지도를 연후 다시시작해 주세요!!"));
        return;
    }
    TMapLinks *links = Context().Links;
    TVyGIS *map = Context().Map;
    if (!links || !map || !Context().Data) return;
    // SELTEMP is emptied before any input check, so a run that stops for a missing name or
    // distance still removes earlier buffers.
    links->ClearSelTemp();
    QString name = txtBank->text();
    // A picked name takes priority; the combo counts only when one of its items is chosen.
    if (name.isEmpty() && cbxBank->currentIndex() >= 0) name = cbxBank->currentText();
    if (name.isEmpty()) {
        Info(QStringLiteral("제방을 선택하세요!"));
        return;
    }
    if (edtDist->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("거리를 입력하세요!."), QStringLiteral("경고"),
                       MB_OK | MB_ICONWARNING);
        return;
    }
    const double d = edtDist->text().trimmed().toDouble();
    aniBuffer->setText(QStringLiteral("계산중..."));

    TVyQuery q(&Context().Data->dBase);
    QString fcode, scode, river;
    try {
        // The lookup uses the trimmed name. If several BANK rows share that name, the keys are
        // read from the row the query stands on after Open.
        q.SetSQL(QStringLiteral("SELECT F_CODE, S_CODE, R_STREAM FROM BANK WHERE NAME = :NAME"));
        q.SetParam(QStringLiteral("NAME"), name.trimmed());
        q.Open();
    } catch (const EVyError &e) {
        aniBuffer->clear();
        Error(QString::fromUtf8(e.what()));
        return;
    }
    if (q.IsEmpty()) {
        aniBuffer->clear();
        Info(QStringLiteral("제방연결 오류입니다!"));
        return;
    }
    fcode = q.AsString(QStringLiteral("F_CODE"));
    scode = q.AsString(QStringLiteral("S_CODE"));
    river = q.AsString(QStringLiteral("R_STREAM"));

    // Selects the levee by R_STREAM, S_CODE and F_CODE without zooming. The selection left behind
    // is read back next, keeping only STV012 records.
    if (!links->SelectByThreeKeysNoZoom(kLevees, QStringLiteral("R_STREAM"),
                                        QStringLiteral("S_CODE"), QStringLiteral("F_CODE"), river,
                                        scode, fcode)) {
        aniBuffer->clear();
        ShowMessageBox(QStringLiteral("해당 제방이 없습니다."), QStringLiteral("경고"),
                       MB_OK | MB_ICONWARNING);
        return;
    }
    links->SetLayerVisible(kLevees, true);

    TVyDrawBox *view = Context().View;
    TVyBaseLayer *levees = MapLayer(kLevees);
    std::vector<int32_t> records;
    if (view && levees) {
        TVySelection &sel = view->Selection();
        for (int i = 0; i < sel.Count(); ++i)
            if (sel.Items(i)->Layer == levees)
                for (int k = 0; k < sel.Items(i)->Recnos.Count(); ++k)
                    records.push_back(sel.Items(i)->Recnos[k]);
    }
    // If no STV012 record is selected, the method ends quietly with no message.
    if (records.empty()) {
        aniBuffer->clear();
        return;
    }
    if (!links->PrepareSelTemp()) {
        aniBuffer->clear();
        Error(links->LastMessage());
        return;
    }
    TVyBaseLayer *seltemp = SelTemp();
    if (!seltemp) return;
    if (seltemp->LayerInfo()) seltemp->LayerInfo()->SetSelectable(true);
    // SELTEMP is made selectable and current before any buffer is added to it.
    MakeCurrentUnlocked(*seltemp);

    // The tally is reset once per run, so its counts add up across every levee record and
    // structure layer.
    tally_.Clear();
    try {
        for (int32_t recno : records) {
            std::unique_ptr<TVyEntity> levee = levees->LoadEntityWithRecno(recno);
            if (!levee) continue;
            // A buffer is built and added to SELTEMP once per structure layer, and each time it is
            // counted against that layer. The first structure layer missing from the map ends the
            // inner loop for that record, so later layers go uncounted.
            for (const QString &structures : StructureLayers()) {
                if (!MapLayer(structures)) break;
                std::unique_ptr<TVyClosedEntity> buffer =
                    CreateBufferPolygon(*levee, kBufferEndPoints, d, true);
                if (!buffer) continue;
                // The buffer's pen is set before it is added, so SELTEMP draws it with this colour
                // and width.
                if (TVyPenTool *p = buffer->PenTool()) {
                    p->Color = 255;
                    p->Width = 10.0;
                }
                seltemp->AddEntity(buffer.get());
                tally_.CountMeeting(*map, *buffer, structures);
            }
        }
    } catch (const EVyError &e) {
        Error(QString::fromUtf8(e.what()));
    }
    // The panel shows whatever was counted, even when an error stopped the loop partway.
    panel_->Show(tally_);
    const TVyRect box = SelectionExtent();
    // The view moves to the selection extent unless that extent is empty.
    if (view && !(box == EmptyRect)) view->SetViewTo(box);
    aniBuffer->clear();
}

void TfrmAL9::closeEvent(QCloseEvent *Event)
{
    // SELTEMP is cleared only while a map is open. The result window is closed as well, because
    // its counts come from this window's run.
    if (MapOpen() && Context().Links) Context().Links->ClearSelTemp();
    if (TfrmAL9_Result *r = StructureResultWindow()) r->close();
    TAnalysisWindow::closeEvent(Event);
}

USTRAVI_REGISTER_WINDOW("frmAL9", [](TWorkContext &c) -> QWidget * { return new TfrmAL9(c); })
