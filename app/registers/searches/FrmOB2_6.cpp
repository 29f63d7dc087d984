// The parcel search: the cadastral parcels of the open map by river,
// administrative address and parcel number, and on a double click the
// parcel found on the map.
//
// The parcel numbers are matched as numbers (a typed "%" or "_" is only
// itself); the address names are compared whole.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/SearchWindow.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/core/VyErrors.h"
#include "framework/storage/database/VyDatabase.h"

namespace {

// Every address list starts with this item, and it means no restriction on that level.
const QString kAll = QStringLiteral("전체");

// The four address levels: list name, caption and the DONG column it names.
struct TLevel {
    const char *Name;
    const char *Caption;
    const char *Column;
    // The query parameter for this level. A companion "<Param>_ON" flag can switch its condition
    // off.
    const char *Param;
};
// Ordered from the top level down. The index is the level number used by FillLevel, LevelChanged
// and Param.
const TLevel kLevels[] = {{"DBLCBox_SD", "시도", "SD_NAME", "VSD_NAME"},
                          {"DBLCBox_SGG", "시군구", "SGG_NAME", "VSGG_NAME"},
                          {"DBLCBox_UMD", "읍면동", "UMD_NAME", "VUMD_NAME"},
                          {"DBLCBox_DName", "리", "D_NAME", "VD_NAME"}};

TSearchDecl ParcelSearch()
{
    // Each level adds a clause that is true when its flag is '0' or when the trimmed DONG name
    // equals the bound name. For level 0 it reads " AND (:VSD_NAME_ON = '0' OR TRIM(D.SD_NAME) =
    // :VSD_NAME)".
    QString address;
    for (const TLevel &l : kLevels)
        address += QStringLiteral(" AND (:%1_ON = '0' OR TRIM(D.%2) = :%1)")
                       .arg(QString::fromLatin1(l.Param), QString::fromLatin1(l.Column));
    TSearchDecl s;
    s.Name = QStringLiteral("frmOB2_6");
    s.Caption = QStringLiteral("지번 정보 검색");
    s.Header = QStringLiteral("지번에 대한 정보를 보여줍니다..");
    s.SearchButton = QStringLiteral("검 색");
    s.SearchOnShow = false;
    s.Page.Name = QStringLiteral("search");
    s.Page.GridName = QStringLiteral("dgrdJibun");
    // JIBUN is the number as displayed: "산" when SAN_CODE is 'M01', then BON_BUN, then "-BU_BUN"
    // unless BU_BUN is '0'. So M01, 12, 3 gives "산12-3" and M00, 12, 0 gives "12". DISTINCT drops
    // identical rows.
    s.Page.Sql =
        QStringLiteral(
            "SELECT DISTINCT D.SGG_NAME, D.UMD_NAME, D.D_NAME, "
            "IIF(P.SAN_CODE = 'M01', '산', '') & P.BON_BUN & "
            "IIF(P.BU_BUN = '0', '', '-' & P.BU_BUN) AS JIBUN, "
            "P.BON_BUN, P.BU_BUN, P.SAN_CODE, P.S_CODE, P.CLASS_CODE, P.D_CODE, P.R_STREAM "
            "FROM STV023_ P LEFT JOIN DONG D ON P.D_CODE = D.D_CODE "
            "WHERE P.R_STREAM LIKE :VR_STREAM AND P.BON_BUN LIKE :VBON_BUN ESCAPE '\\' "
            "AND P.BU_BUN LIKE :VBU_BUN ESCAPE '\\' AND P.SAN_CODE LIKE :VSAN_CODE%1")
            .arg(address);
    // The Window-sourced names are the ones Param answers through the WindowParam hook that the
    // constructor sets.
    s.Page.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River},
                     {QStringLiteral("VBON_BUN"), TParamSource::Window},
                     {QStringLiteral("VBU_BUN"), TParamSource::Window},
                     {QStringLiteral("VSAN_CODE"), TParamSource::Window}};
    // Each level adds two parameters, its flag and its name, for eight in all.
    for (const TLevel &l : kLevels) {
        const QString p = QString::fromLatin1(l.Param);
        s.Page.Params.push_back({p + QStringLiteral("_ON"), TParamSource::Window});
        s.Page.Params.push_back({p, TParamSource::Window});
    }
    s.Page.Columns = {{QStringLiteral("SGG_NAME"), QStringLiteral("시군구"), 60},
                      {QStringLiteral("UMD_NAME"), QStringLiteral("읍면동"), 60},
                      {QStringLiteral("D_NAME"), QStringLiteral("리"), 50},
                      {QStringLiteral("JIBUN"), QStringLiteral("지번"), 60}};
    // The hidden columns carry the parcel's keys, which the locate step reads through KeyFields.
    for (const char *f :
         {"BON_BUN", "BU_BUN", "SAN_CODE", "S_CODE", "CLASS_CODE", "D_CODE", "R_STREAM"})
        s.Page.Columns.push_back(HiddenColumn(QString::fromLatin1(f)));
    // The parcel is found by its own keys, its river included: the river
    // of the combo is "%" for "전체", which no parcel holds.
    TLocateDecl locate(QStringLiteral("STV023"), TLocateMethod::LocateLot,
                       QStringLiteral("해당 지적이 없습니다!"));
    locate.KeyFields = {QStringLiteral("R_STREAM"), QStringLiteral("D_CODE"),
                        QStringLiteral("BON_BUN"), QStringLiteral("BU_BUN"),
                        QStringLiteral("SAN_CODE")};
    s.Page.Locate = locate;
    return s;
}

class TfrmOB2_6 : public TSearchWindow {
public:
    explicit TfrmOB2_6(TWorkContext &Context) : TSearchWindow(Context, ParcelSearch())
    {
        // The window has no tool bar.
        for (QToolButton *b : {RegisterButton(), MapButton(), LocateButton(), CloseButton()})
            b->hide();

        auto *group = new QGroupBox(QStringLiteral("검 색.."), this);
        group->setObjectName(QStringLiteral("grpSearch"));
        auto *grid = new QGridLayout(group);
        // Only the top list starts enabled. A lower list is enabled when the list above it gets a
        // real name.
        for (int i = 0; i < 4; ++i) {
            auto *list = new QComboBox(group);
            list->setObjectName(QString::fromLatin1(kLevels[i].Name));
            // The lists are editable but NoInsert, so typed text is read through currentText and
            // never added as an item.
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            list->addItem(kAll);
            list->setEnabled(i == 0);
            grid->addWidget(new QLabel(QString::fromUtf8(kLevels[i].Caption), group), i, 0);
            grid->addWidget(list, i, 1, 1, 3);
            levels_[i] = list;
            connect(list, &QComboBox::currentIndexChanged, this,
                    [this, i](int index) { LevelChanged(i, index); });
        }
        bon_ = new QLineEdit(group);
        bon_->setObjectName(QStringLiteral("edtBon"));
        bu_ = new QLineEdit(group);
        bu_->setObjectName(QStringLiteral("edtBu"));
        for (QLineEdit *e : {bon_, bu_}) {
            // Each number field is limited to four characters.
            e->setMaxLength(4);
            e->setMaximumWidth(60);
            // Pressing Enter in either number field runs the search.
            connect(e, &QLineEdit::returnPressed, this, &TSearchWindow::Search);
        }
        san_ = new QCheckBox(QStringLiteral("산"), group);
        san_->setObjectName(QStringLiteral("cbxSort"));
        grid->addWidget(new QLabel(QStringLiteral("지번"), group), 4, 0);
        auto *number = new QHBoxLayout;
        number->addWidget(san_);
        number->addWidget(bon_);
        number->addWidget(new QLabel(QStringLiteral("-"), group));
        number->addWidget(bu_);
        number->addStretch(1);
        grid->addLayout(number, 4, 1, 1, 3);
        SetCriteria(group);

        // Parameter values are pulled from the widgets when the search runs, not stored in
        // advance.
        Page()->WindowParam = [this](const QString &Name) { return Param(Name); };
        Grid()->OnRowDoubleClick = [this](int) { LocateParcel(); };
        // Only the provinces are loaded now; the lower lists are filled as the user chooses.
        FillProvinces();
        setMinimumSize(207, 500);
        resize(330, 540);
    }

    void LocateParcel()
    {
        // There is no row to locate until a search has returned rows.
        if (Model()->RowCount() == 0) {
            ShowWindowInfo(&Context(), QStringLiteral("지번을 검색 후 선택하십시오"));
            return;
        }
        LocateCurrent();
    }

private:
    // The parameters of the search, by name.
    QString Param(const QString &Name) const
    {
        const QString bon = bon_->text().trimmed();
        const QString bu = bu_->text().trimmed();
        // The "산" box always narrows the rows to M01 or M00, never "%", so mountain and ordinary
        // parcels are never listed together.
        if (Name == QStringLiteral("VSAN_CODE"))
            return san_->isChecked() ? QStringLiteral("M01") : QStringLiteral("M00");
        // An empty main number matches any value. Typed text is escaped, so "%" and "_" are
        // literal under ESCAPE '\\'.
        if (Name == QStringLiteral("VBON_BUN")) return bon.isEmpty() ? kAnyValue : EscapeLike(bon);
        // The sub-number counts only when a main number is given. For example, bon "12" with bu ""
        // binds any, and bon "" with bu "3" also binds any.
        if (Name == QStringLiteral("VBU_BUN"))
            return bon.isEmpty() || bu.isEmpty() ? kAnyValue : EscapeLike(bu);
        // The _ON flag is "1" only when the level has a name. With "0" the query ignores the name,
        // even when it is empty.
        for (int i = 0; i < 4; ++i) {
            const QString p = QString::fromLatin1(kLevels[i].Param);
            const QString name = AddressName(i);
            if (Name == p + QStringLiteral("_ON"))
                return name.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
            if (Name == p) return name;
        }
        return kAnyValue;
    }

    // The name of an address list: its trimmed text, none for "전체".
    QString AddressName(int Level) const
    {
        const QString t = levels_[Level]->currentText().trimmed();
        // Typed text equal to "전체" also counts as no name.
        return t == kAll ? QString() : t;
    }

    // "전체" and the distinct trimmed non-empty names of a level below the
    // chosen names above it; a database failure leaves the list as far as
    // it was filled.
    void FillLevel(int Level)
    {
        QComboBox *list = levels_[Level];
        // Signals are blocked so that refilling a list does not fire LevelChanged and cascade down
        // the lists.
        const QSignalBlocker block(list);
        Empty(list);
        // Without a data module the list keeps only "전체".
        if (!Context().Data) return;
        const QString column = QString::fromLatin1(kLevels[Level].Column);
        QString sql;
        if (Level == 0) {
            // Level 0 lists every non-empty province in DONG. The LEFT JOIN keeps DONG rows that
            // have no parcel, so provinces without parcels appear too.
            sql = QStringLiteral(
                "SELECT DISTINCT TRIM(D.SD_NAME) AS N FROM DONG D LEFT JOIN STV023_ P "
                "ON D.D_CODE = P.D_CODE WHERE TRIM(D.SD_NAME) <> '' ORDER BY TRIM(D.SD_NAME)");
        } else {
            // Lower levels are restricted by each level above through its trimmed name, bound as
            // P0 up to P(Level-1). Level 2 gives "… AND TRIM(SD_NAME) = :P0 AND TRIM(SGG_NAME) =
            // :P1 ORDER BY TRIM(UMD_NAME)".
            sql = QStringLiteral("SELECT DISTINCT TRIM(%1) AS N FROM DONG WHERE TRIM(%1) <> ''")
                      .arg(column);
            for (int i = 0; i < Level; ++i)
                sql += QStringLiteral(" AND TRIM(%1) = :P%2")
                           .arg(QString::fromLatin1(kLevels[i].Column))
                           .arg(i);
            sql += QStringLiteral(" ORDER BY TRIM(%1)").arg(column);
        }
        try {
            TVyQuery q(&Context().Data->dBase);
            q.SetSQL(sql);
            for (int i = 0; i < Level; ++i)
                q.SetParam(QStringLiteral("P%1").arg(i), AddressName(i));
            q.Open();
            // Names are appended after "전체", so index 0 always stays "전체".
            for (q.First(); !q.Eof(); q.Next()) list->addItem(q.AsString(QStringLiteral("N")));
        } catch (const EVyError &) {
            // ignored: the list keeps what it got
        }
    }

    void FillProvinces()
    {
        // Level 0 is filled only over a live connection; otherwise the list keeps "전체".
        if (Context().Data && Context().Data->dBase.Connected()) FillLevel(0);
    }

    // A list changed: the next one is filled (or, back on "전체", every
    // list below is reset and disabled).
    void LevelChanged(int Level, int Index)
    {
        // The last level has no list below it.
        if (Level >= 3) return;
        // An index above 0 is a real name: the next list is enabled and refilled, and the lists
        // two or more below are reset because their parents changed. Index 0 is "전체": every list
        // below is reset and disabled. Index -1 does nothing.
        if (Index > 0) {
            levels_[Level + 1]->setEnabled(true);
            FillLevel(Level + 1);
            for (int i = Level + 2; i < 4; ++i) Reset(i);
        } else if (Index == 0) {
            for (int i = Level + 1; i < 4; ++i) Reset(i);
        }
    }

    // The single item "전체", chosen.
    static void Empty(QComboBox *List)
    {
        List->clear();
        List->addItem(kAll);
        List->setCurrentIndex(0);
    }

    void Reset(int Level)
    {
        QComboBox *list = levels_[Level];
        // Signals are blocked so that the reset does not call LevelChanged.
        const QSignalBlocker block(list);
        Empty(list);
        list->setEnabled(false);
    }

    // The index into these arrays is the same as the index into kLevels.
    QComboBox *levels_[4] = {};
    QLineEdit *bon_ = nullptr;
    QLineEdit *bu_ = nullptr;
    QCheckBox *san_ = nullptr;
};

}  // namespace

USTRAVI_REGISTER_WINDOW("frmOB2_6", [](TWorkContext &c) -> QWidget * { return new TfrmOB2_6(c); })
