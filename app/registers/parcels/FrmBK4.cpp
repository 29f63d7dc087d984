/*
 * Builds a parcel register window from one page declaration: a Jet/Access SQL query (IIf, Int, &
 * concatenation) over JIBUN with its DONG and DISTRICT joins, plus parameters, lookups, grid
 * columns, a map locate and a report. The window adds a criteria box, and TakeCriteria turns its
 * widgets into the criteria_ hash. The page reads every window parameter from that hash, so the
 * criteria must be taken before a search opens. The four area combos form a cascade: choosing a
 * level fills the next one from AreaNames, filtered by the levels above. Locate, print and the
 * drawing button all read the page's model, either at its current row or as it stands.
 */
#include "app/registers/parcels/FrmBK4.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/common/ReportPreview.h"
#include "app/registers/parcels/ParcelRegisterForm.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "framework/model/core/VyErrors.h"

namespace {

// Shown as the first item of each area combo and of the kind combo; TakeCriteria maps it to no
// restriction, an empty area parameter or "%" for the kind.
const QString kAll = QStringLiteral("전체");
// Parallel arrays indexed by area level 0 to 3: the SQL parameter each combo feeds, and the DONG
// column that AreaNames lists for that level.
const char *const kAreaParams[4] = {"VSD", "VSGG", "VUMD", "VDNAME"};
const char *const kAreaFields[4] = {"SD_NAME", "SGG_NAME", "UMD_NAME", "D_NAME"};

// A condition that holds for every row, null ones too, when the
// parameter is "%".
QString LikeOrAny(const QString &Field, const QString &Param)
{
    // LIKE never matches null, so with "%" alone a parcel whose field is null would drop out; the
    // second branch lets it through. With a value such as '12' the condition is a plain LIKE, and
    // null rows stay out.
    return QStringLiteral("(%1 LIKE :%2 OR (:%2 = '%' AND %1 IS NULL))").arg(Field, Param);
}

// An area name condition: none when the parameter is empty ("전체").
QString AreaIs(const QString &Field, const QString &Param)
{
    // TakeCriteria passes an empty string for "전체", which makes the first branch true for every
    // row. That includes rows whose area code has no DONG match and so have null names.
    return QStringLiteral("(:%2 = '' OR Trim(A.%1) = :%2)").arg(Field, Param);
}

// A parcel number as an integer, null or blank as 0.
QString Number(const QString &Field)
{
    // Used only in ORDER BY so that numbers sort by value: '9' comes before '12', and a null or
    // blank number sorts as 0, ahead of 1. The & '' turns a null into an empty string before Trim.
    return QStringLiteral("Int(IIf(Trim(%1 & '') = '', '0', %1))").arg(Field);
}

// The SQL's named parameters, Params, LookUps, Columns and Locate.KeyFields refer to each other by
// name, so renaming a field or alias means changing it in all of them.
TRegisterDecl ParcelRegister()
{
    TPageDecl p;
    p.Name = QStringLiteral("tabJibun");
    p.Caption = QStringLiteral("지번조서");
    p.GridName = QStringLiteral("dgrdJibun");
    // A is the parcel's area and B the owner's address area, both from DONG; the left joins keep
    // parcels without a DONG or DISTRICT row. 번지 gets the prefix '산' when SAN_CODE is 'M01', and
    // '-BN' is added unless BN is blank or '0'. So BON 12 with BN 3 gives '산12-3', and BN '0'
    // gives '산12'.
    p.Sql = QStringLiteral(
                "SELECT J.R_STREAM, J.DCODE, "
                "Trim(A.SD_NAME & A.SGG_NAME & A.UMD_NAME & A.D_NAME & J.DCODE_S) & J.BON & "
                "IIf(Trim(J.BN & '') = '', '', '-' & J.BN) AS 주소, J.BON, J.BN, J.CLASS_CODE, "
                "J.NAME AS 지번번호, J.DCODE_SO, "
                "Trim(B.SD_NAME & B.SGG_NAME & B.UMD_NAME & B.D_NAME & J.DES_SO) & J.BON_SO & "
                "IIf(Trim(J.BN_SO & '') = '', '', '-' & J.BN_SO) AS 사용자주소, J.BON_SO, J.BN_SO, "
                "J.DES_SO AS 사용자기타주소, J.OWNER, J.DISTRICT_CODE, J.SORT_CODE, J.LR_CODE, "
                "J.MAP_CODE, J.SAN_CODE, J.PRI_CODE, J.S_CODE, J.GONG_BU, J.PART_AREA, "
                "C.NAME AS 지적도번호, A.SGG_NAME, A.UMD_NAME, A.D_NAME, "
                "Trim(IIf(J.SAN_CODE = 'M01', '산', '') & J.BON & "
                "IIf(Trim(J.BN & '') = '' OR J.BN = '0', '', '-' & J.BN)) AS 번지 "
                "FROM ((JIBUN J LEFT JOIN DONG A ON J.DCODE = A.D_CODE) "
                "LEFT JOIN DONG B ON J.DCODE_SO = B.D_CODE) "
                "LEFT JOIN DISTRICT C ON J.DISTRICT_CODE = C.S_CODE "
                "WHERE J.R_STREAM LIKE :VR_STREAM AND J.SAN_CODE LIKE :VSAN AND %1 AND %2 AND "
                "J.CLASS_CODE LIKE :VCLASS AND %3 AND %4 AND %5 AND %6 AND %7 "
                "ORDER BY %8, %9")
                .arg(LikeOrAny(QStringLiteral("J.BON"), QStringLiteral("VBON")),
                     LikeOrAny(QStringLiteral("J.BN"), QStringLiteral("VBN")),
                     LikeOrAny(QStringLiteral("A.D_CODE"), QStringLiteral("VDCODE")),
                     AreaIs(QStringLiteral("SD_NAME"), QStringLiteral("VSD")),
                     AreaIs(QStringLiteral("SGG_NAME"), QStringLiteral("VSGG")),
                     AreaIs(QStringLiteral("UMD_NAME"), QStringLiteral("VUMD")),
                     AreaIs(QStringLiteral("D_NAME"), QStringLiteral("VDNAME")),
                     Number(QStringLiteral("J.BON")), Number(QStringLiteral("J.BN")));
    // VR_STREAM comes from the river source and the other nine from the window, which answers
    // through the WindowParam set in the constructor.
    p.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River}};
    for (const char *name :
         {"VSAN", "VBON", "VBN", "VCLASS", "VDCODE", "VSD", "VSGG", "VUMD", "VDNAME"})
        p.Params.push_back({QString::fromLatin1(name), TParamSource::Window});
    // The names 지목Code, 하천Code, 지번종류Code and 하천명 used in Columns are these lookups, each built
    // from a code field of the query and a lookup query.
    p.LookUps = {
        {QStringLiteral("지목Code"), QStringLiteral("CLASS_CODE"), QStringLiteral("qryJiMok_Code")},
        {QStringLiteral("하천Code"), QStringLiteral("SORT_CODE"),
         QStringLiteral("qryDistrict_Code")},
        {QStringLiteral("지번종류Code"), QStringLiteral("SAN_CODE"), QStringLiteral("qrySan_Code")},
        {QStringLiteral("하천명"), QStringLiteral("R_STREAM"), QStringLiteral("qryHa_Basic"),
         QStringLiteral("R_STREAM"), QStringLiteral("HANAME")}};
    const TDisplayFormat area = NumberFormat(2, true);
    // Locate and the drawing read the row by these positions.
    p.Columns = {{QStringLiteral("하천Code"), QStringLiteral("하천구분"), 60},
                 {QStringLiteral("SGG_NAME"), QStringLiteral("시군구"), 100},
                 {QStringLiteral("UMD_NAME"), QStringLiteral("읍면동"), 100},
                 {QStringLiteral("D_NAME"), QStringLiteral("리"), 100},
                 {QStringLiteral("번지"), QStringLiteral("번지"), 80},
                 {QStringLiteral("지목Code"), QStringLiteral("지목"), 80},
                 HiddenColumn(QStringLiteral("주소")),
                 {QStringLiteral("GONG_BU"), QStringLiteral("공부면적"), 80, area},
                 {QStringLiteral("PART_AREA"), QStringLiteral("편입면적"), 80, area},
                 {QStringLiteral("사용자기타주소"), QStringLiteral("소유자주소"), 250},
                 {QStringLiteral("OWNER"), QStringLiteral("소유자성명"), 100}};
    // Hidden columns keep in the model the keys that the locate and the drawing button read,
    // without showing them.
    for (const char *f : {"DCODE", "BON", "BN", "SAN_CODE", "MAP_CODE", "CLASS_CODE", "R_STREAM",
                          "S_CODE", "하천명"})
        p.Columns.push_back(HiddenColumn(QString::fromUtf8(f)));
    p.GridWidth = 600;
    // The order of KeyFields is the order in which the Locate handler passes r.Values to
    // LocateLot: river, area code, main number, sub-number, mountain code.
    TLocateDecl locate(QStringLiteral("STV023"), TLocateMethod::SelectByThreeKeys,
                       QStringLiteral("해당 지적이 없습니다!"));
    locate.KeyFields = {QStringLiteral("R_STREAM"), QStringLiteral("DCODE"), QStringLiteral("BON"),
                        QStringLiteral("BN"), QStringLiteral("SAN_CODE")};
    p.Locate = locate;
    p.Report = TReportDecl(QStringLiteral("frmQR_BK4"), {});

    TRegisterDecl r;
    r.Name = QStringLiteral("frmBK4");
    r.Caption = QStringLiteral("구역의 지번조서");
    r.Banner = QStringLiteral("구역의 지번조서");
    r.Pages = {p};
    r.KeysOnce = false;
    r.YieldOnPrint = {QStringLiteral("frmOB2_6")};
    return r;
}

// The names of one area level below the chosen upper levels (trimmed,
// distinct, not empty, by name).
QStringList AreaNames(TDModule *Data, int Level, const QStringList &Upper)
{
    // Lists one level's distinct names from DONG. For Level 2, P0 and P1 are bound to the chosen
    // province and city, so only towns under both come back. The & '' turns a null into blank, so
    // the <> '' test drops null names.
    QString sql = QStringLiteral("SELECT DISTINCT Trim(A.%1) AS N FROM DONG A LEFT JOIN JIBUN J "
                                 "ON A.D_CODE = J.DCODE WHERE Trim(A.%1 & '') <> ''")
                      .arg(QString::fromLatin1(kAreaFields[Level]));
    for (int i = 0; i < Level; ++i)
        sql += QStringLiteral(" AND Trim(A.%1 & '') <> '' AND Trim(A.%1) = :P%2")
                   .arg(QString::fromLatin1(kAreaFields[i]))
                   .arg(i);
    sql += QStringLiteral(" ORDER BY 1");
    TVyQuery q(&Data->dBase);
    q.SetSQL(sql);
    // Upper.value(i) gives an empty string when Upper is shorter than Level, and the blank test
    // above then lets no row match.
    for (int i = 0; i < Level; ++i) q.SetParam(QStringLiteral("P%1").arg(i), Upper.value(i));
    q.Open();
    QStringList names;
    for (q.First(); !q.Eof(); q.Next()) names << q.AsString(QStringLiteral("N"));
    return names;
}

}  // namespace

TfrmBK4::TfrmBK4(TWorkContext &Context) : TRegisterWindow(Context, ParcelRegister())
{
    setMinimumSize(471, 500);
    PrintButton()->setMenu(nullptr);  // the rows as shown, no scope
    PrintButton()->setPopupMode(QToolButton::DelayedPopup);
    LocateButton()->setObjectName(QStringLiteral("btnMapSearch"));
    LocateButton()->setToolTip(QStringLiteral(" 위치검색"));
    LocateButton()->setText(QStringLiteral("위치검색"));
    CloseButton()->setObjectName(QStringLiteral("SBtn_Exit"));
    // search_ takes the criteria and runs the page search; dxf_ opens the drawing viewer for the
    // current row. Both are connected at the end of the constructor.
    search_ = AddToolButton(QStringLiteral("btnSearch"), QStringLiteral(" 검 색"));
    dxf_ = AddToolButton(QStringLiteral("btnDXF"), QStringLiteral("무제부지적도 출력"));

    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("grpCriteria"));
    auto *g = new QGridLayout(box);
    g->setContentsMargins(6, 4, 6, 4);
    san_ = new QCheckBox(QStringLiteral("산지번"), box);
    san_->setObjectName(QStringLiteral("chkSan"));
    bon_ = new QLineEdit(box);
    bon_->setObjectName(QStringLiteral("edtBon"));
    // Main and sub-numbers are at most four characters. They reach the query as LIKE patterns, so
    // without wildcards they match exactly.
    bon_->setMaxLength(4);
    bu_ = new QLineEdit(box);
    bu_->setObjectName(QStringLiteral("edtBu"));
    bu_->setMaxLength(4);
    bon_->setFixedWidth(60);
    bu_->setFixedWidth(60);
    kind_ = new QComboBox(box);
    kind_->setObjectName(QStringLiteral("cbxKind"));
    g->addWidget(san_, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("본번/부번"), box), 0, 1);
    g->addWidget(bon_, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("-"), box), 0, 3);
    g->addWidget(bu_, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("부지종류"), box), 0, 5);
    g->addWidget(kind_, 0, 6, 1, 3);
    const char *const names[4] = {"DBLCBox_SD", "DBLCBox_SGG", "DBLCBox_UMD", "DBLCBox_DName"};
    const char *const captions[4] = {"시/도", "시/군/구", "읍/면/동", "동/리"};
    // Only the province combo starts enabled; AreaChanged enables and fills the others as the
    // level above is chosen. The lambda captures i, so each combo reports its own level.
    for (int i = 0; i < 4; ++i) {
        area_[i] = new QComboBox(box);
        area_[i]->setObjectName(QString::fromLatin1(names[i]));
        area_[i]->addItem(kAll);
        area_[i]->setEnabled(i == 0);
        area_[i]->setMinimumWidth(90);
        g->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), 1, 2 * i);
        g->addWidget(area_[i], 1, 2 * i + 1);
        connect(area_[i], &QComboBox::currentIndexChanged, this, [this, i] { AreaChanged(i); });
    }
    // The static_cast requires the base window's layout to be a QVBoxLayout; the criteria box is
    // inserted at index 1 of it.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, box);

    kind_->addItem(kAll);
    // The kind list holds the code names of group '01', and TakeCriteria turns the chosen name
    // back into its code with GetCodeByName. A failing query leaves the items read so far.
    if (Context.Data) {
        try {
            TVyQuery q(&Context.Data->dBase);
            q.SetSQL(QStringLiteral("SELECT CODE_NAME FROM CODETABLE WHERE GUBUN = '01'"));
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                kind_->addItem(q.AsString(QStringLiteral("CODE_NAME")));
        } catch (const EVyError &) {
            // the list keeps what it got
        }
    }
    // The province list is filled and the criteria taken before any search, so the page's first
    // query finds every window parameter in criteria_.
    FillArea(0);
    TakeCriteria();

    // A parameter missing from criteria_ is answered with "%", which matches everything under
    // LIKE.
    Page(0)->WindowParam = [this](const QString &Name) {
        return criteria_.value(Name, QStringLiteral("%"));
    };
    // Without map links the locate reports not found. The five values arrive in KeyFields order,
    // and a found lot's layer is made visible.
    Locate = [this](const TLocateRequest &r) {
        TMapLinks *links = this->Context().Links;
        if (!links) return false;
        const bool found =
            links->LocateLot(r.Layer, r.Values.value(0), r.Values.value(1), r.Values.value(2),
                             r.Values.value(3), r.Values.value(4));
        if (found) links->SetLayerVisible(r.Layer, true);
        return found;
    };
    // Prints the grid model as it stands, with the rows of the last search.
    Print = [this](const TPrintRequest &) {
        PreviewModelReport(ParcelRegisterForm(), *Page(0)->Model(), ParcelRegisterFields(), this);
    };
    connect(search_, &QToolButton::clicked, this, &TfrmBK4::Search);
    connect(dxf_, &QToolButton::clicked, this, &TfrmBK4::OpenDrawing);
    resize(900, 600);
}

void TfrmBK4::FillArea(int Level)
{
    // Signals are blocked so that clearing and resetting this combo does not run AreaChanged for
    // it. The upper names are the current texts of the combos above, and the list always ends
    // reset to 전체.
    QComboBox *c = area_[Level];
    const QSignalBlocker block(c);
    c->clear();
    c->addItem(kAll);
    if (Context().Data) {
        QStringList upper;
        for (int i = 0; i < Level; ++i) upper << area_[i]->currentText().trimmed();
        try {
            c->addItems(AreaNames(Context().Data, Level, upper));
        } catch (const EVyError &) {
            // the list keeps what it got
        }
    }
    c->setCurrentIndex(0);
}

void TfrmBK4::AreaChanged(int Level)
{
    if (Level == 3) return;  // the village narrows the search; the levels above stay
    if (area_[Level]->currentIndex() > 0) {
        area_[Level + 1]->setEnabled(true);
        FillArea(Level + 1);  // the levels further down are left as they were
        return;
    }
    // Going back to 전체 resets every lower level to 전체 and disables it. Signals are blocked so the
    // reset does not cascade through AreaChanged again.
    for (int i = Level + 1; i < 4; ++i) {
        const QSignalBlocker block(area_[i]);
        area_[i]->clear();
        area_[i]->addItem(kAll);
        area_[i]->setEnabled(false);
    }
}

void TfrmBK4::TakeCriteria()
{
    QHash<QString, QString> c;
    // The mountain flag always restricts: checked gives 'M01' and unchecked gives 'M00', so one
    // search never lists mountain and ordinary parcels together.
    c.insert(QStringLiteral("VSAN"),
             san_->isChecked() ? QStringLiteral("M01") : QStringLiteral("M00"));
    const QString bon = bon_->text().trimmed(), bu = bu_->text().trimmed();
    c.insert(QStringLiteral("VBON"), bon.isEmpty() ? QStringLiteral("%") : bon);
    // A sub-number counts only together with a main number: bon '' with bu '3' gives "%" for both.
    c.insert(QStringLiteral("VBN"), bon.isEmpty() || bu.isEmpty() ? QStringLiteral("%") : bu);
    const QString kind = kind_->currentText();
    QString code = QStringLiteral("%");
    // GetCodeByName resolves the displayed kind through code group '01' to the value compared with
    // J.CLASS_CODE.
    if (!kind.isEmpty() && kind != kAll) code = GetCodeByName(QStringLiteral("01"), kind);
    c.insert(QStringLiteral("VCLASS"), code);
    // No area-code restriction; with "%", LikeOrAny also keeps parcels whose DONG row is missing,
    // since A.D_CODE is then null.
    c.insert(QStringLiteral("VDCODE"), QStringLiteral("%"));
    for (int i = 0; i < 4; ++i) {
        const QString t = area_[i]->currentText().trimmed();
        // 전체 becomes an empty string, which AreaIs treats as no restriction.
        c.insert(QString::fromLatin1(kAreaParams[i]), t == kAll ? QString() : t);
    }
    // criteria_ is replaced whole, so a key left out here would fall back to "%" in WindowParam.
    criteria_ = c;
}

void TfrmBK4::Search()
{
    // The criteria are taken again first, so the search uses the widgets as they are now.
    TakeCriteria();
    SearchPage(0, true);
}

void TfrmBK4::PageSearched(int Index, bool Open)
{
    // The list stays while the criteria are being edited: a search closed
    // when the focus left the grid is opened again with the last criteria.
    if (!Open && !reopening_) {
        // reopening_ stops the reopen from being handled a second time if SearchPage reports it
        // back through this method.
        reopening_ = true;
        SearchPage(Index, true);
        reopening_ = false;
    }
}

void TfrmBK4::OpenDrawing()
{
    // With no current row the button does nothing. The viewer gets the row's 하천명 value and its
    // stored MAP_CODE as its two keys.
    const TQueryTableModel &m = *Page(0)->Model();
    const int row = m.CurrentRow();
    if (row < 0) return;
    OpenWindowWithKeys(Context(), QStringLiteral("frmBK5_2"),
                       {m.Value(row, QStringLiteral("하천명")).toString(),
                        m.StoredValue(row, QStringLiteral("MAP_CODE")).toString()});
}

USTRAVI_REGISTER_WINDOW("frmBK4", [](TWorkContext &c) -> QWidget * { return new TfrmBK4(c); })
