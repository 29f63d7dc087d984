// The position search ("위치찾기"): moves the main view to a survey station
// or a stretch between two, a levee, a structure, a parcel, a coordinate
// pair or an administrative district, one page each. The levee, structure
// and parcel pages first search into the result window, where the user
// picks the row that "위치찾기" (or a double click there) goes to.
//
// Typed names and numbers are values: the levee and structure names are
// matched as typed (untrimmed) followed by any text, the parcel numbers
// and the owner exactly.
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/registers/searches/SearchResult.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/LikePattern.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// These values are the tab indices in the order the constructor adds the pages, and currentIndex
// is compared against them, so a new or moved tab must keep this order.
enum TPage { pgPoint, pgBank, pgStruct, pgJibun, pgXY, pgBnd };

// The structure kinds of this page: "전체" lists no S99.
const QStringList &KindCodes(int Kind)
{
    // The lists follow the kind combo's item order: index 0 "전체" holds all twelve codes, and for
    // example index 3 "보" gives S05 and S06.
    static const std::vector<QStringList> kinds = {
        {"S01", "S02", "S03", "S04", "S05", "S06", "S08", "S09", "S10", "S11", "S12", "S13"},
        {"S01", "S02"},
        {"S03", "S04"},
        {"S05", "S06"},
        {"S08", "S09"},
        {"S10", "S11", "S12", "S13"}};
    // An index outside the lists, such as -1 from an empty combo, falls back to the full list.
    return kinds[Kind >= 0 && Kind < int(kinds.size()) ? Kind : 0];
}

// A name box's pattern: the text as typed (not trimmed) followed by "%".
QString NamePattern(const QString &Text)
{
    // Typed wildcard characters are escaped before the trailing "%" is added, so "한강" becomes
    // "한강%" and a leading space stays part of the match; an empty box matches any name.
    return Text.isEmpty() ? kAnyValue : EscapeLike(Text) + u'%';
}

// A parcel box's value: the trimmed text matched exactly, or "%".
QString ExactValue(const QString &Text)
{
    return LikeValue(Text, TLikeMatch::Literal);
}

// The position-search window, which shares the single result window "frmSearchResult" with the
// levee, structure and parcel pages and moves the main view through the context's map links and
// draw view.
class TfrmOB1 : public TWorkWindowBase {
public:
    explicit TfrmOB1(TWorkContext &Context)
        : TWorkWindowBase(Context, QStringLiteral("frmOB1"), QStringLiteral("위치찾기"),
                          Context.Host)
    {
        pages_ = new QTabWidget(this);
        pages_->setObjectName(QStringLiteral("PageControl1"));
        pages_->setUsesScrollButtons(false);
        // Adds a tab and returns its form layout for the rows that follow, so the call order fixes
        // the TPage indices.
        auto page = [this](const char *name, const char *caption) {
            auto *w = new QWidget(pages_);
            w->setObjectName(QString::fromLatin1(name));
            pages_->addTab(w, QString::fromUtf8(caption));
            auto *form = new QFormLayout(w);
            form->setContentsMargins(6, 6, 6, 6);
            return form;
        };
        // Edits are created on the window and move onto their page when added to the page's
        // layout.
        auto edit = [this](const char *name) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            return e;
        };
        // Adds a "찾기" row that calls the given member; the station and coordinate pages get none
        // and run only through the "위치찾기" tool button.
        auto button = [this](QFormLayout *form, const char *name, void (TfrmOB1::*run)()) {
            auto *b = new QPushButton(QStringLiteral("찾기"), this);
            b->setObjectName(QString::fromLatin1(name));
            form->addRow(QString(), b);
            connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        };

        QFormLayout *f = page("tshtPoint", "측점별");
        f->addRow(QStringLiteral("시  점 :"), pointS_ = edit("edtPoint_S"));
        f->addRow(QStringLiteral("종  점 : "), pointE_ = edit("edtPoint_E"));
        f = page("tshtBank", "제방별");
        f->addRow(QStringLiteral("명칭입력 :"), bankName_ = edit("edtBankName"));
        button(f, "btnBankFind", &TfrmOB1::FindBanks);
        f = page("tshtStruct", "시설물별");
        structKind_ = new QComboBox(this);
        structKind_->setObjectName(QStringLiteral("cbxStruct"));
        structKind_->addItems({QStringLiteral("전체"), QStringLiteral("교량"), QStringLiteral("댐"),
                               QStringLiteral("보"), QStringLiteral("수문"),
                               QStringLiteral("기타")});
        f->addRow(QStringLiteral("종류 선택"), structKind_);
        f->addRow(QStringLiteral("명칭 입력"), structName_ = edit("edtStructName"));
        button(f, "btnStructFind", &TfrmOB1::FindStructures);
        f = page("tshtJibun", "지적별");
        f->addRow(QStringLiteral("지적본번"), bon_ = edit("edtBon"));
        f->addRow(QStringLiteral("지적부번"), bn_ = edit("edtBn"));
        f->addRow(QStringLiteral("소유자"), owner_ = edit("edtOwner"));
        button(f, "btnJibunFind", &TfrmOB1::FindLots);
        f = page("tshtXY", "좌표");
        f->addRow(QStringLiteral("X  :"), x_ = edit("edtX"));
        f->addRow(QStringLiteral("Y  :"), y_ = edit("edtY"));
        f = page("tshtBnd", "행정구역별");
        const char *lists[] = {"dcbxSy", "dcbxGu", "dcbxMyun"};
        const char *captions[] = {"시 / 도", "시 군 구", "읍 면 동"};
        for (int i = 0; i < 3; ++i) {
            districts_[i] = new QComboBox(this);
            districts_[i]->setObjectName(QString::fromLatin1(lists[i]));
            f->addRow(QString::fromUtf8(captions[i]), districts_[i]);
            // activated is emitted only for the user's choice, so refilling the lists does not
            // re-enter DistrictChosen.
            connect(districts_[i], &QComboBox::activated, this,
                    [this, i](int) { DistrictChosen(i); });
        }
        connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
            // The district lists are refilled, with their queries reopened, each time the district
            // tab becomes current.
            if (index == pgBnd) FillDistricts();
        });
        SetBody(pages_);

        QToolButton *find = AddToolButton(QStringLiteral("btnFind"), QStringLiteral("위치찾기"));
        find->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(find, &QToolButton::clicked, this, [this] { LocateActivePage(); });
        AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("닫기"));
        pages_->setCurrentIndex(pgPoint);
        FillRivers();
        // The window is fixed at 205 by 208, or larger when its contents need more.
        setFixedSize(QSize(205, 208).expandedTo(sizeHint()));
    }

    // Runs "위치찾기" for the active page.
    void LocateActivePage()
    {
        // Every page needs an open map, so nothing is located before one is opened.
        if (!Context().State || !Context().State->MapOpened) {
            Info(QStringLiteral("지도를 먼저 열기를 하세요!"));
            return;
        }
        try {
            // The command line and the previous selection are cleared first, so an earlier
            // highlight does not stay on screen next to the new one.
            if (Context().CmdLine) Context().CmdLine->Clear();
            if (Context().View) Context().View->Selection().ClearAndRepaint();
            switch (pages_->currentIndex()) {
            case pgPoint: LocateStations(); break;
            case pgBank: LocateResult(TfrmSearchResult::Banks); break;
            case pgStruct: LocateResult(TfrmSearchResult::Structures); break;
            case pgJibun: LocateResult(TfrmSearchResult::Lots); break;
            case pgXY: LocateCoordinates(); break;
            case pgBnd: LocateDistrict(); break;
            }
        } catch (const std::exception &e) {
            ReportError(QString::fromUtf8(e.what()));
        }
    }

private:
    void Info(const QString &Text) { ShowWindowInfo(&Context(), Text); }

    TfrmSearchResult *ResultWindow() const
    {
        // Null when no result window is open; the page checks then ask the user to search first.
        return dynamic_cast<TfrmSearchResult *>(FindForm(QStringLiteral("frmSearchResult")));
    }

    TfrmSearchResult *MakeResultWindow()
    {
        // An open result window is reused, so every search replaces the rows it shows.
        if (TfrmSearchResult *r = ResultWindow()) return r;
        auto *r = new TfrmSearchResult(Context(), Context().Host);
        // The result window's locate runs this window's active page, not the kind shown there, so
        // it follows whichever tab is current when it is used.
        r->OnLocate = [this] { LocateActivePage(); };
        return r;
    }

    // A search into the result window: shown with its grid, or the message.
    void ShowResult(bool Found, TfrmSearchResult &Result, TfrmSearchResult::TKind Kind,
                    const QString &NoRow)
    {
        if (Found)
            Result.ShowKind(Kind);
        else
            Info(NoRow);
    }

    void FindBanks()
    {
        // The result window is created even when the search then finds nothing.
        TfrmSearchResult *r = MakeResultWindow();
        try {
            ShowResult(r->FindBanks(ComboRiver(), NamePattern(bankName_->text())), *r,
                       TfrmSearchResult::Banks, QStringLiteral("해당 제방이 없습니다.!"));
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
        }
    }

    void FindStructures()
    {
        TfrmSearchResult *r = MakeResultWindow();
        try {
            ShowResult(r->FindStructures(ComboRiver(), NamePattern(structName_->text()),
                                         KindCodes(structKind_->currentIndex())),
                       *r, TfrmSearchResult::Structures,
                       QStringLiteral("해당 구조물이 없습니다.!"));
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
        }
    }

    void FindLots()
    {
        TfrmSearchResult *r = MakeResultWindow();
        try {
            // Each empty parcel box becomes "%", so a lone owner, for example, matches every
            // parcel number of that owner.
            ShowResult(r->FindLots(ComboRiver(), ExactValue(bon_->text()), ExactValue(bn_->text()),
                                   ExactValue(owner_->text())),
                       *r, TfrmSearchResult::Lots, QStringLiteral("해당 지적이 없습니다.!"));
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
        }
    }

    void LocateStations()
    {
        // Only the start station is required; with no end the view centres on the start alone.
        const QString start = pointS_->text().trimmed();
        const QString end = pointE_->text().trimmed();
        if (start.isEmpty()) {
            Info(QStringLiteral("시점을 입력하세요!"));
            return;
        }
        TVyGIS *map = Context().Map;
        TMapLinks *links = Context().Links;
        // The station layer must be on the map, and the map links must be present, before any
        // lookup.
        const int layer =
            map && map->Layers() ? map->Layers()->IndexOfName(QStringLiteral("STV029")) : -1;
        if (layer < 0 || !links) {
            Info(QStringLiteral(
                "측점 레이어가 지도상에 존재하지 않아 해당위치를 찾을 수 없습니다."));
            return;
        }
        const QString river = ComboRiver();
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool found = links->FindEntityInLayerIndex(
            layer, QStringLiteral("ST_BON"), QStringLiteral("R_STREAM"), start, river, x1, y1);
        if (found && !end.isEmpty())
            found = links->FindEntityInLayerIndex(layer, QStringLiteral("ST_BON"),
                                                  QStringLiteral("R_STREAM"), end, river, x2, y2);
        else {
            // With no end, or when the start was not found, the second point repeats the first; in
            // the not-found case the next check returns anyway.
            x2 = x1;
            y2 = y1;
        }
        if (!found) {
            Info(QStringLiteral("해당 측점이 없습니다. 다시 입력하세요!"));
            return;
        }
        links->SetLayerVisible(QStringLiteral("STV029"), true);
        // The view is a square around the midpoint whose half-side is the larger coordinate gap,
        // rounded. For example, (1000, 2000) and (1600, 2300) give centre (1300, 2150) and
        // half-side 600.
        const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        double u = std::round(std::max(std::fabs(x1 - x2), std::fabs(y1 - y2)));
        // A single station, or two at the same place, gives no gap, so a half-side of 1000 is used
        // instead.
        if (u == 0) u = 1000;
        if (Context().View) Context().View->SetViewTo({cx - u, cy - u, cx + u, cy + u});
    }

    void LocateResult(TfrmSearchResult::TKind Kind)
    {
        // Both message lists are indexed by Kind, so their entries must stay in the order of the
        // TKind values Banks, Structures and Lots.
        static const char *const noWindow[] = {"제방을 먼저 찾으세요!", "구조물을 먼저 찾으세요!",
                                               "지적을 먼저 찾으세요!"};
        static const char *const notFound[] = {"해당 제방이 없습니다!", "해당 구조물이 없습니다!",
                                               "해당 지적이 없습니다!"};
        TfrmSearchResult *result = ResultWindow();
        if (!result) {
            Info(QString::fromUtf8(noWindow[Kind]));
            return;
        }
        const TQueryTableModel &m = *result->Model(Kind);
        const int row = m.CurrentRow();
        auto key = [&m, row](const char *f) {
            // Without a current row every key reads as empty.
            return row < 0 ? QString() : m.StoredValue(row, QString::fromLatin1(f)).toString();
        };
        TLocateDecl d;
        d.NotFound = QString::fromUtf8(notFound[Kind]);
        switch (Kind) {
        case TfrmSearchResult::Banks:
            d.Layer = QStringLiteral("STV012");
            d.Method = TLocateMethod::FlashEntityByKeys;
            break;
        case TfrmSearchResult::Structures: {
            static const QStringList onBridgeLayer = {"S01", "S02", "S03", "S04", "S05", "S06"};
            // The upper-cased F_CODE picks the layer, so "s03" and "S03" both go to STV014, while
            // S08 to S13 go to STV016.
            d.Layer = onBridgeLayer.contains(key("F_CODE").toUpper()) ? QStringLiteral("STV014")
                                                                      : QStringLiteral("STV016");
            d.Method = TLocateMethod::SelectByThreeKeys;
            break;
        }
        case TfrmSearchResult::Lots:
            d.Layer = QStringLiteral("STV023");
            d.Method = TLocateMethod::FlashEntityByTwoKeys;
            // Parcels are found by two keys, S_CODE and R_STREAM, in that order.
            d.KeyFields = {QStringLiteral("S_CODE"), QStringLiteral("R_STREAM")};
            break;
        }
        LocateRow(m, row, d);
    }

    void LocateCoordinates()
    {
        const QString tx = x_->text().trimmed(), ty = y_->text().trimmed();
        if (tx.isEmpty() || ty.isEmpty()) {
            Info(QStringLiteral("좌표를 입력하세요!"));
            return;
        }
        bool okX = false, okY = false;
        const double x = tx.toDouble(&okX), y = ty.toDouble(&okY);
        if (!okX || !okY) {
            // The message names the box that failed: Y's text when X parsed, otherwise X's text,
            // even if both are invalid.
            ReportError(
                QStringLiteral("'%1' is not a valid floating point value").arg(okX ? ty : tx));
            return;
        }
        TMapLinks *links = Context().Links;
        // A failed zoom shows the links' message only when there is one.
        if (links && !links->ZoomToPoint(1000, x, y) && !links->LastMessage().isEmpty())
            Info(links->LastMessage());
    }

    // ---- districts

    TVyQuery *DistrictQuery(int Level) const
    {
        TDModule *dm = Context().Data;
        if (!dm) return nullptr;
        // Level must be 0, 1 or 2, for the province, city or town query; the callers pass only
        // these.
        TVyQuery *q[] = {&dm->qrySy, &dm->qryGu, &dm->qryMyun};
        return q[Level];
    }

    void FillList(int Level)
    {
        static const char *const shown[] = {"SD_NAME", "SGG_NAME", "UMD_NAME"};
        QComboBox *list = districts_[Level];
        // Signals are blocked so that clearing and refilling the list raise none of its signals.
        const QSignalBlocker block(list);
        list->clear();
        TVyQuery *q = DistrictQuery(Level);
        if (!q || !q->Active()) return;
        // Each query row adds one list entry in row order, and the query is then rewound.
        // DistrictChosen and LocateDistrict rely on this when they turn a list position back into
        // a record number.
        for (q->First(); !q->Eof(); q->Next())
            list->addItem(q->AsString(QString::fromLatin1(shown[Level])));
        q->First();
        // Nothing stays chosen after a refill, so the lists below a new choice start empty for
        // LocateDistrict.
        list->setCurrentIndex(-1);
    }

    void FillDistricts()
    {
        TDModule *dm = Context().Data;
        // Without a connected database the lists keep their contents.
        if (!dm || !dm->dBase.Connected()) return;
        try {
            dm->qrySy.Close();
            dm->qrySy.Open();
            dm->OpenGu();
            dm->OpenMyun();
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
        }
        // The lists are filled even after an error, each from its query if that query is active,
        // and cleared otherwise.
        for (int i = 0; i < 3; ++i) FillList(i);
    }

    // A province or city chosen: the lists below follow its row.
    void DistrictChosen(int Level)
    {
        TDModule *dm = Context().Data;
        // A town choice has no list below it, so it changes nothing here.
        if (!dm || Level >= 2) return;
        try {
            // The chosen entry moves its query to the matching row, and the lists below are then
            // reopened from it, the city list only when a province was chosen.
            DistrictQuery(Level)->SetRecNo(districts_[Level]->currentIndex());
            if (Level == 0) {
                dm->OpenGu();
                FillList(1);
            }
            dm->OpenMyun();
            FillList(2);
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
        }
    }

    void LocateDistrict()
    {
        static const char *const layers[] = {"STV007", "STV008", "STV009"};
        int level = 2;
        while (level >= 0 && districts_[level]->currentText().isEmpty()) --level;
        if (level < 0) {
            Info(QStringLiteral("행정구역을 선택하세요!"));
            return;
        }
        TVyQuery *q = DistrictQuery(level);
        q->SetRecNo(districts_[level]->currentIndex());
        // A query past its last row gives an empty code, which then finds nothing on the layer.
        const QString code = q->Eof() ? QString() : q->AsString(QStringLiteral("D_CODE"));
        const QString layer = QString::fromLatin1(layers[level]);
        TMapLinks *links = Context().Links;
        const QString name = LayerNameByCode(layer);
        // The layer is made visible only after its entity was found and flashed; otherwise the
        // message names the layer's kind.
        if (links && links->FlashEntityByExpression(layer, QStringLiteral("D_CODE"), code, name))
            links->SetLayerVisible(layer, true);
        else
            Info(QStringLiteral("해당 ") + name + QStringLiteral("가(이) 없습니다"));
    }

    // On closing, the result window and the three district queries are closed, and every layer is
    // made unselectable.
    void CloseQueries() override
    {
        if (TfrmSearchResult *r = ResultWindow()) r->close();
        if (TDModule *dm = Context().Data) {
            dm->qrySy.Close();
            dm->qryGu.Close();
            dm->qryMyun.Close();
        }
        if (Context().Links) Context().Links->SetAllLayersSelectable(false);
    }

    QTabWidget *pages_ = nullptr;
    QLineEdit *pointS_ = nullptr, *pointE_ = nullptr, *bankName_ = nullptr, *structName_ = nullptr;
    QLineEdit *bon_ = nullptr, *bn_ = nullptr, *owner_ = nullptr, *x_ = nullptr, *y_ = nullptr;
    QComboBox *structKind_ = nullptr;
    // Indexed by district level 0 to 2, the same as DistrictQuery and the layer list in
    // LocateDistrict.
    QComboBox *districts_[3] = {};
};

}  // namespace

// Makes the window available under the name "frmOB1", built on the work context that opens it.
USTRAVI_REGISTER_WINDOW("frmOB1", [](TWorkContext &c) -> QWidget * { return new TfrmOB1(c); })
