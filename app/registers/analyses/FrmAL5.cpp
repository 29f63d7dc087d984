// The river width check: the recorded and planned widths of a station, and
// a width the user measures on the map by picking two points across the
// river (a two-corner frame on SELTEMP, picked through the pick service).
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "app/registers/analyses/BankLength.h"
#include "app/registers/analyses/KeyFilter.h"
#include "app/registers/analyses/LeveeAnalysis.h"
#include "app/registers/analyses/RiverWidth.h"
#include "app/registers/analyses/StationColouring.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const QString kActionId = QStringLiteral("하폭연산");

class TfrmAL5 : public TWorkWindowBase {
public:
    explicit TfrmAL5(TWorkContext &Context)
        : TWorkWindowBase(Context, QStringLiteral("frmAL5"), QStringLiteral("하폭연산"),
                          Context.Host),
          query_(Context.Data ? &Context.Data->dBase : nullptr)
    {
        auto *body = new QWidget(this);
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *banner = new QLabel(QStringLiteral("현하폭에 대한 정보를 나타냅니다.."), body);
        banner->setFrameShape(QFrame::Panel);
        banner->setFrameShadow(QFrame::Sunken);
        layout->addWidget(banner);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("측점번호"), body));
        station_ = new QLineEdit(body);
        station_->setObjectName(QStringLiteral("edtStaNO"));
        station_->setMaximumWidth(70);
        InstallKeyFilter(*station_, DigitKeyFilter);
        row->addWidget(station_);
        row->addStretch(1);
        layout->addLayout(row);
        const auto label = [&](const char *name, const char *text) {
            auto *l = new QLabel(QString::fromUtf8(text), body);
            l->setObjectName(QString::fromLatin1(name));
            return l;
        };
        const auto pair = [&](QLabel *caption, QLabel *value) {
            auto *h = new QHBoxLayout;
            caption->setMinimumWidth(110);
            h->addWidget(caption);
            h->addWidget(value, 1);
            layout->addLayout(h);
        };
        width_ = label("lblwidth", "m");
        planned_ = label("lblc_width", "m");
        real_ = label("lblRealWidth", "m");
        pair(new QLabel(QStringLiteral(" 현 하 폭 :"), body), width_);
        pair(new QLabel(QStringLiteral(" 계획하폭 :"), body), planned_);
        pair(new QLabel(QStringLiteral(" 실제측점 하폭  :"), body), real_);
        differ_ = label("lbldiffer", "하천상태 :");
        verdict_ = label("lbldiffer1", "");
        pair(differ_, verdict_);
        for (QLabel *l : {width_, planned_, real_, verdict_}) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
        }
        layout->addStretch(1);
        SetBody(body);

        auto *move = AddToolButton(QStringLiteral("spbStaMove"), QStringLiteral("측점이동"));
        move->setText(QStringLiteral("측점이동"));
        auto *measure = AddToolButton(QStringLiteral("spbHWidth"), QStringLiteral("하폭연산"));
        measure->setText(QStringLiteral("하폭연산"));
        auto *clear = AddToolButton(QStringLiteral("spbClear"), QStringLiteral("선택물지우기"));
        clear->setText(QStringLiteral("초기화"));
        AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("종료"))
            ->setText(QStringLiteral("종료"));
        connect(move, &QToolButton::clicked, this, [this] { LookUpStation(); });
        connect(measure, &QToolButton::clicked, this, [this] { StartMeasurement(); });
        connect(clear, &QToolButton::clicked, this, [this] {
            if (MapOpen() && this->Context().Links) this->Context().Links->ClearSelTemp();
            if (this->Context().View) this->Context().View->Selection().ClearAndRepaint();
        });
        FillRivers();
        resize(360, 260);
    }

    // The corners of the last frame on SELTEMP; false when there is none.
    bool ReadWidthLine()
    {
        TVyGIS *map = Context().Map;
        if (!map || !map->Layers()) return false;
        TVyBaseLayer *layer = map->Layers()->LayerByName(QString::fromLatin1(SSelTemp));
        if (!layer || !layer->GetActive() || layer->GetRecordCount() < 1) return false;
        const std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(layer->GetRecordCount());
        if (!e || !e->IsClosed() || e->Points().Count() < 2) return false;
        const TVyPoint a = e->Points()[0], b = e->Points()[1];
        corner1_ = {std::min(a.X, b.X), std::min(a.Y, b.Y)};
        corner2_ = {std::max(a.X, b.X), std::max(a.Y, b.Y)};
        return true;
    }

    void ShowWidthResult(const TVyPoint &A, const TVyPoint &B)
    {
        const int m = MeasuredWidth(A, B);
        real_->setText(QString::number(m) + QStringLiteral(" m"));
        verdict_->setText(WidthVerdict(m, plannedWidth_));
        TMapLinks *links = Context().Links;
        if (!links) return;
        const int station = StationInterval(station_->text());
        QString message;
        if (!ColorStation(*links, station, QStringLiteral("0"), QStringLiteral("0"), ComboRiver(),
                          message) &&
            !message.isEmpty())
            Info(message);
        RecolourResultLines(*links, QString::fromLatin1(SSelTempLine), QStringLiteral("COLOR"));
        if (!links->ZoomToStations(QStringLiteral("STV029"), QStringLiteral("ST_BON"), ComboRiver(),
                                   station, -1))
            Info(QStringLiteral("선택하신 측점에 문제가 발생했습니다. 관리자에게 문의하세요"));
    }

private:
    bool MapOpen() const { return Context().State && Context().State->MapOpened; }
    void Info(const QString &t) const { ShowWindowInfo(&Context(), t); }

    void LookUpStation()
    {
        TWorkContext &c = Context();
        if (!MapOpen() || !c.Links || !c.Data || !c.Data->dBase.Connected()) {
            Info(QString::fromUtf8(SMapNotReady));
            return;
        }
        c.Links->ClearSelTempLine();
        if (c.View) c.View->Selection().ClearAndRepaint();
        for (QLabel *l : {width_, planned_, real_}) l->setText(QStringLiteral("m"));
        differ_->setText(QStringLiteral("하천상태 :"));
        verdict_->clear();
        const QString text = station_->text().trimmed();
        if (text.isEmpty()) {
            Info(QStringLiteral("측점을 0이상의 정수로 입력해 주세요"));
            return;
        }
        const QString river = ComboRiver();
        try {
            int maxStation = 0;
            if (!StationWithinPlan(text.toDouble(), maxStation, river)) {
                Info(AbovePlanMessage(maxStation));
                return;
            }
            query_.Close();
            query_.SetSQL(QStringLiteral("SELECT WIDTH, C_WIDTH FROM HYD_PLAN WHERE R_STREAM = "
                                         ":VR_STREAM AND BON = :no"));
            query_.SetParam(QStringLiteral("VR_STREAM"), river);
            query_.SetParam(QStringLiteral("no"), text);
            query_.Open();
            int w = 0, p = 0;
            if (!query_.Eof()) {
                w = int(query_.FieldByName(QStringLiteral("WIDTH")).toDouble());
                p = int(query_.FieldByName(QStringLiteral("C_WIDTH")).toDouble());
            }
            plannedWidth_ = p;
            width_->setText(QString::number(w) + QStringLiteral(" m"));
            planned_->setText(QString::number(p) + QStringLiteral(" m"));
        } catch (const std::exception &e) {
            ReportError(QString::fromUtf8(e.what()));
            return;
        }
        if (c.Links->ZoomToStations(QStringLiteral("STV029"), QStringLiteral("ST_BON"), river,
                                    text.toInt(), -1))
            c.Links->SetLayerVisible(QStringLiteral("STV029"), true);
    }

    void StartMeasurement()
    {
        TWorkContext &c = Context();
        if (station_->text().trimmed().isEmpty() || !c.Links || !c.Pick || !c.Map) return;
        if (!c.Links->PrepareSelTemp()) {
            Info(c.Links->LastMessage());
            return;
        }
        c.Map->SetCurrentLayerByName(QString::fromLatin1(SSelTemp));
        c.Links->SetLayerSelectable(QString::fromLatin1(SSelTemp), true);
        QPointer<TfrmAL5> self(this);
        // The width pick leaves the map mode as it is: nothing reads it.
        TPickRequest pick;
        pick.Command = QStringLiteral("RECTANGLE");
        pick.ActionId = kActionId;
        pick.Finished = [self] {
            if (!self) return;
            self->EndPick();
            self->show();
            self->raise();
            if (!self->ReadWidthLine()) {
                self->Info(QStringLiteral("선택한 영역이 없습니다."));
                return;
            }
            self->ShowWidthResult(self->corner1_, self->corner2_);
        };
        StartPick(std::move(pick));
        hide();
    }

    void CloseQueries() override
    {
        TWorkContext &c = Context();
        EndPick();
        if (MapOpen() && c.Links) {
            c.Links->ClearSelTempLine();
            c.Links->ClearSelTemp();
        }
        query_.Close();
        station_->clear();
    }

    QLineEdit *station_;
    QLabel *width_, *planned_, *real_, *differ_, *verdict_;
    TVyQuery query_;
    int plannedWidth_ = 0;
    TVyPoint corner1_{0, 0}, corner2_{0, 0};
};

}  // namespace

USTRAVI_REGISTER_WINDOW("frmAL5", [](TWorkContext &c) -> QWidget * { return new TfrmAL5(c); })
