/*
 * Declares the six information windows as data. Small helpers build Jet SQL expressions for
 * district names, lot numbers, addresses and stations, and each declaration function combines them
 * into a query, its code look-ups and its boxes. InfoWindow returns a visible window of a given
 * form name, or builds a new one from the declaration found by the name's position in
 * InfoWindowNames. The station window is a subclass whose button hands the shown river and station
 * numbers to the cross-section window.
 */
#include "app/registers/infotool/InfoWindows.h"

#include <QGridLayout>
#include <QPushButton>

#include "app/registers/infotool/InfoWindow.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/WorkContext.h"

namespace {

// The district's names of a DONG row.
QString Names(const QString &Dong)
{
    // Jet's & joins the four name columns of the given DONG alias and treats a Null column as
    // empty text, so a missing name drops out instead of blanking the whole text.
    return QStringLiteral("%1.SD_NAME & %1.SGG_NAME & %1.UMD_NAME & %1.D_NAME").arg(Dong);
}

// Main number, then "-" and the sub-number when there is one.
QString Lot(const QString &Main, const QString &Sub)
{
    // For main 123 and sub 4 this yields 123-4; a Null or empty sub gives just 123, with no dash.
    return QStringLiteral("%1 & IIF(ISNULL(%2) OR %2 = '', '', '-' & %2)").arg(Main, Sub);
}

// A start or end address: the district's names with the row's free text
// (trimmed together, or each on its own for the levee window), then the lot.
QString Address(const QString &Dong, const QString &FreeText, const QString &Main,
                const QString &Sub, bool TrimApart = false)
{
    // Trimming apart also removes the spaces where the names meet the free text; trimming together
    // strips only the two outer ends of the joined text.
    const QString place = TrimApart
                              ? QStringLiteral("TRIM(%1) & TRIM(%2)").arg(Names(Dong), FreeText)
                              : QStringLiteral("TRIM(%1 & %2)").arg(Names(Dong), FreeText);
    return place + QStringLiteral(" & ") + Lot(Main, Sub);
}

QString Station(const QString &Main, const QString &Sub)
{
    // Main 12 and sub 340 give 12+340; there is no blank test here, so a Null sub leaves 12+.
    return QStringLiteral("%1 & '+' & %2").arg(Main, Sub);
}

// The start and end columns of a facility table T joined with DONG A (start)
// and B (end).
QString StartEnd(bool TrimApart)
{
    // The four aliases are the fields StartEndBoxes binds; alias A is the start district and B the
    // end district, as FromWithStartEnd joins them.
    return QStringLiteral("%1 AS START_ADDR, %2 AS START_ST, %3 AS END_ADDR, %4 AS END_ST")
        .arg(Address(QStringLiteral("A"), QStringLiteral("T.DCODE_S_S"),
                     QStringLiteral("T.JIBUN_S1"), QStringLiteral("T.JIBUN_S2"), TrimApart),
             Station(QStringLiteral("T.ST_S1"), QStringLiteral("T.ST_S2")),
             Address(QStringLiteral("B"), QStringLiteral("T.DCODE_E_S"),
                     QStringLiteral("T.JIBUN_E1"), QStringLiteral("T.JIBUN_E2"), TrimApart),
             Station(QStringLiteral("T.ST_E1"), QStringLiteral("T.ST_E2")));
}

QString FromWithStartEnd(const char *Table)
{
    // Jet needs the first join in parentheses to chain a second. Both are left joins, so a
    // facility with no matching district still returns its row. The trailing space separates the
    // WHERE clause appended after it.
    return QStringLiteral("FROM (%1 AS T LEFT JOIN DONG AS A ON T.DCODE_S = A.D_CODE) "
                          "LEFT JOIN DONG AS B ON T.DCODE_E = B.D_CODE ")
        .arg(QLatin1String(Table));
}

// Three named parameters, so OpenWithKeys takes the three-key open for every window built on this
// clause.
const QString KeysWhere =
    QStringLiteral("WHERE T.R_STREAM = :VR_STREAM AND T.F_CODE = :VF_CODE AND T.S_CODE = :VS_CODE");

TLookUpField SideLookUp()
{
    // LR_NAME is not a query column; it is the look-up field declared here on the selected LR_CODE
    // through qryLR_CODE, and the side boxes bind it.
    return {QStringLiteral("LR_NAME"), QStringLiteral("LR_CODE"), QStringLiteral("qryLR_CODE")};
}

std::vector<TInfoBox> StartEndBoxes(const char *Start, const char *End)
{
    // Address boxes are wide; each station box takes its address label plus 측점, e.g. 기점측점 for the
    // levee's start.
    return {{QString::fromUtf8(Start), QStringLiteral("START_ADDR"), false, true},
            {QString::fromUtf8(Start) + QStringLiteral("측점"), QStringLiteral("START_ST")},
            {QString::fromUtf8(End), QStringLiteral("END_ADDR"), false, true},
            {QString::fromUtf8(End) + QStringLiteral("측점"), QStringLiteral("END_ST")}};
}

TInfoDecl Levee()
{
    // The levee window is the only one that builds its addresses with the names and free text
    // trimmed apart.
    TInfoDecl d{QStringLiteral("frmInfoStv12"),
                QStringLiteral("하천제방조회"),
                QStringLiteral("SELECT T.NAME, T.LR_CODE, ") + StartEnd(true) + u' ' +
                    FromWithStartEnd("BANK") + KeysWhere,
                {SideLookUp()},
                {{QStringLiteral("제방명"), QStringLiteral("NAME")},
                 {QStringLiteral("좌우안"), QStringLiteral("LR_NAME")}}};
    // Appended after construction, so the start and end boxes come after the name and side boxes
    // in the grid.
    for (TInfoBox &b : StartEndBoxes("기점", "종점")) d.Boxes.push_back(b);
    return d;
}

TInfoDecl Revetment()
{
    // Two look-ups: the revetment type name from TYPE_CODE, and the side name from LR_CODE.
    TInfoDecl d{QStringLiteral("frmInfoStv13"),
                QStringLiteral("제방호안조회"),
                QStringLiteral("SELECT T.REVET_NAME, T.TYPE_CODE, T.REVET_DIST, T.LR_CODE, ") +
                    StartEnd(false) + u' ' + FromWithStartEnd("S_BANK_REVET") + KeysWhere,
                {{QStringLiteral("TYPE_NAME"), QStringLiteral("TYPE_CODE"),
                  QStringLiteral("qryRevet_Code")},
                 SideLookUp()},
                {{QStringLiteral("호안명칭"), QStringLiteral("REVET_NAME")},
                 {QStringLiteral("호안형식"), QStringLiteral("TYPE_NAME")}}};
    for (TInfoBox &b : StartEndBoxes("시점", "종점")) d.Boxes.push_back(b);
    d.Boxes.push_back({QStringLiteral("연장"), QStringLiteral("REVET_DIST")});
    d.Boxes.push_back({QStringLiteral("좌우안"), QStringLiteral("LR_NAME")});
    return d;
}

TInfoDecl Appurtenance()
{
    // One location per row, so a single DONG join replaces the start and end joins. The arg call
    // fills the PLACE and ST expressions before KeysWhere is appended.
    return {QStringLiteral("frmInfoStv14"),
            QStringLiteral("부속물조회"),
            QStringLiteral("SELECT T.NAME, %1 AS PLACE, %2 AS ST, T.STR_STYLE, T.STR_SIZE, "
                           "T.STR_YEAR, T.LR_CODE FROM STRUCTURE AS T LEFT JOIN DONG AS A ON "
                           "T.DCODE = A.D_CODE ")
                    .arg(Address(QStringLiteral("A"), QStringLiteral("T.DCODE_S"),
                                 QStringLiteral("T.JIBUN_1"), QStringLiteral("T.JIBUN_2")),
                         Station(QStringLiteral("T.ST_1"), QStringLiteral("T.ST_2"))) +
                KeysWhere,
            {SideLookUp()},
            {{QStringLiteral("명  칭"), QStringLiteral("NAME")},
             {QStringLiteral("위치"), QStringLiteral("PLACE"), false, true},
             {QStringLiteral("측점"), QStringLiteral("ST")},
             {QStringLiteral("구조"), QStringLiteral("STR_STYLE"), true},
             {QStringLiteral("규모"), QStringLiteral("STR_SIZE")},
             {QStringLiteral("설치년도"), QStringLiteral("STR_YEAR")},
             {QStringLiteral("좌우안"), QStringLiteral("LR_NAME")}}};
}

TInfoDecl Zone()
{
    // F_CODE is selected so the zone-kind look-up has its code to read, in addition to being a
    // WHERE key.
    TInfoDecl d{QStringLiteral("frmInfoStv17"),
                QStringLiteral("하천구역조회"),
                QStringLiteral("SELECT T.NAME, T.L_DIST, T.AREA, T.LR_CODE, T.F_CODE, T.APP_DATE, "
                               "T.GOSI, ") +
                    StartEnd(false) + u' ' + FromWithStartEnd("DISTRICT") + KeysWhere,
                {SideLookUp(),
                 {QStringLiteral("KIND_NAME"), QStringLiteral("F_CODE"),
                  QStringLiteral("qryDistrict_Code")}},
                {{QStringLiteral("명  칭"), QStringLiteral("NAME")}}};
    for (TInfoBox &b : StartEndBoxes("시점", "종점")) d.Boxes.push_back(b);
    // The remaining boxes follow the start and end boxes, in this grid order.
    for (const TInfoBox &b :
         std::initializer_list<TInfoBox>{{QStringLiteral("구간거리"), QStringLiteral("L_DIST")},
                                         {QStringLiteral("면  적"), QStringLiteral("AREA")},
                                         {QStringLiteral("좌우안"), QStringLiteral("LR_NAME")},
                                         {QStringLiteral("구역구분"), QStringLiteral("KIND_NAME")},
                                         {QStringLiteral("지정년월일"), QStringLiteral("APP_DATE")},
                                         {QStringLiteral("구역고시번호"), QStringLiteral("GOSI")}})
        d.Boxes.push_back(b);
    return d;
}

TInfoDecl Parcel()
{
    // Only two parameters, river and serial, so OpenWithKeys uses the two-key open and a third key
    // is not used. OWNER_PLACE joins the owner's district names from DONG B with DES_SO, then a
    // space and the owner's lot from BON_SO and BN_SO.
    return {
        QStringLiteral("frmInfoStv23"),
        QStringLiteral("지적조회"),
        QStringLiteral("SELECT TRIM(%1 & J.DCODE_S) AS PLACE, J.BON & '+' & J.BN AS LOT, "
                       "J.CLASS_CODE, J.NAME, TRIM(%2 & J.DES_SO) & ' ' & %3 AS OWNER_PLACE, "
                       "J.OWNER, J.PRI_CODE FROM (JIBUN AS J LEFT JOIN DONG AS A ON "
                       "J.DCODE = A.D_CODE) LEFT JOIN DONG AS B ON J.DCODE_SO = B.D_CODE "
                       "WHERE J.R_STREAM = :VR_STREAM AND J.S_CODE = :VS_CODE")
            .arg(Names(QStringLiteral("A")), Names(QStringLiteral("B")),
                 Lot(QStringLiteral("J.BON_SO"), QStringLiteral("J.BN_SO"))),
        {{QStringLiteral("CLASS_NAME"), QStringLiteral("CLASS_CODE"),
          QStringLiteral("qryJiMok_Code")},
         {QStringLiteral("PRI_NAME"), QStringLiteral("PRI_CODE"), QStringLiteral("qryPri_Code")}},
        {{QStringLiteral("주  소"), QStringLiteral("PLACE"), false, true},
         {QStringLiteral("번  지"), QStringLiteral("LOT")},
         {QStringLiteral("지  목"), QStringLiteral("CLASS_NAME")},
         {QStringLiteral("번  호"), QStringLiteral("NAME")},
         {QStringLiteral("소유자주소"), QStringLiteral("OWNER_PLACE"), false, true},
         {QStringLiteral("성  명"), QStringLiteral("OWNER")},
         {QStringLiteral("사유지유무"), QStringLiteral("PRI_NAME")}}};
}

TInfoDecl StationDecl()
{
    // The keys are river, station main number and sub number. R_STREAM, BON and BU are selected
    // although no box binds them, because the cross-section button reads them back through Shown.
    return {QStringLiteral("frmInfoStv29"),
            QStringLiteral("측점조회"),
            QStringLiteral("SELECT R_STREAM, BON, BU, BON & '+' & BU AS STATION, L_DIST, BOTTOM_H, "
                           "M_H, C_FLOOD, WIDTH, C_WIDTH, L_BANK_H, R_BANK_H, SAME_H, C_EL FROM "
                           "HYD_PLAN WHERE R_STREAM = :VR_STREAM AND BON = :VBON AND BU = :VBN"),
            {},
            {{QStringLiteral("측  점"), QStringLiteral("STATION")},
             {QStringLiteral("구간거리"), QStringLiteral("L_DIST")},
             {QStringLiteral("최심하상고"), QStringLiteral("BOTTOM_H")},
             {QStringLiteral("평형하상고"), QStringLiteral("M_H")},
             {QStringLiteral("계획홍수량"), QStringLiteral("C_FLOOD")},
             {QStringLiteral("현하폭"), QStringLiteral("WIDTH")},
             {QStringLiteral("계획하폭"), QStringLiteral("C_WIDTH")},
             {QStringLiteral("좌안제방고"), QStringLiteral("L_BANK_H")},
             {QStringLiteral("우안제방고"), QStringLiteral("R_BANK_H")},
             {QStringLiteral("일제관측수위"), QStringLiteral("SAME_H")},
             {QStringLiteral("계획홍수위"), QStringLiteral("C_EL")}}};
}

// The station window's button "횡단도" opens the cross-section viewer at
// the shown station (keys: river code, station main number, sub number).
class TfrmInfoStv29 : public TInfoWindow {
public:
    explicit TfrmInfoStv29(TWorkContext &Context) : TInfoWindow(Context, StationDecl())
    {
        auto *button = new QPushButton(QStringLiteral("횡단도"), this);
        button->setObjectName(QStringLiteral("btnCross"));
        // Placed on the row after the last box, in the box column, right-aligned.
        Grid()->addWidget(button, Grid()->rowCount(), 1, Qt::AlignRight);
        connect(button, &QPushButton::clicked, this, [this] { OpenCrossSection(); });
    }

private:
    void OpenCrossSection()
    {
        // SetStatusText may be empty in the context, hence the check before calling it.
        if (Context().SetStatusText) Context().SetStatusText(QStringLiteral("횡단도 조회"));
        // The keys are the texts the model holds for the current row's river and station numbers,
        // in the order river, main, sub.
        OpenWindowWithKeys(Context(), QStringLiteral("frmBK6_2"),
                           {Shown(QStringLiteral("R_STREAM")), Shown(QStringLiteral("BON")),
                            Shown(QStringLiteral("BU"))});
    }
};

}  // namespace

const QStringList &InfoWindowNames()
{
    // The order matches the switch in InfoWindow; moving a name here changes which declaration
    // that name builds.
    static const QStringList names{QStringLiteral("frmInfoStv12"), QStringLiteral("frmInfoStv13"),
                                   QStringLiteral("frmInfoStv14"), QStringLiteral("frmInfoStv17"),
                                   QStringLiteral("frmInfoStv23"), QStringLiteral("frmInfoStv29")};
    return names;
}

TInfoWindow *InfoWindow(TWorkContext &Context, const QString &Name)
{
    // A window closed earlier may wait for its deletion, hidden: never reused.
    if (auto *open = dynamic_cast<TInfoWindow *>(FindForm(Name)); open && open->isVisible())
        return open;
    // indexOf gives -1 for an unknown name, which falls to the default case and returns nullptr.
    const int i = int(InfoWindowNames().indexOf(Name));
    switch (i) {
    case 0: return new TInfoWindow(Context, Levee());
    case 1: return new TInfoWindow(Context, Revetment());
    case 2: return new TInfoWindow(Context, Appurtenance());
    case 3: return new TInfoWindow(Context, Zone());
    case 4: return new TInfoWindow(Context, Parcel());
    // Only the station window needs a subclass, for its button; the other five are plain
    // TInfoWindow instances.
    case 5: return new TfrmInfoStv29(Context);
    default: return nullptr;
    }
}
