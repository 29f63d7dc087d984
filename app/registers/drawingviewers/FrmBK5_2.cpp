/*
 * Declares and registers the cadastral drawing viewer. CadastralViewer gives the list SQL over
 * JIJUK_DRAWING with LIKE parameters for river and sheet serial, the columns, the messages and the
 * location button. The constructor lists again on every river combo change, and List binds both
 * parameters and reopens the list. Hand-over keys go through SetSearchKeys: the river is chosen
 * without listing, and the serial is used only by the next List. After each load AfterLoad runs
 * the location search.
 */
#include "app/registers/drawingviewers/FrmBK5_2.h"

#include <QComboBox>

#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

TDrawingViewerDecl CadastralViewer()
{
    TDrawingViewerDecl d;
    d.Name = QStringLiteral("frmBK5_2");
    d.Caption = QStringLiteral("무제부 지적도 조회");
    d.Size = QSize(542, 396);
    d.Folder = QStringLiteral("CadData\\무제부지적도");
    d.GridName = QStringLiteral("dgrdJibun");
    d.Sql = QStringLiteral(
        "SELECT * FROM JIJUK_DRAWING WHERE R_STREAM LIKE :VR_STREAM AND S_CODE LIKE :VS_CODE "
        "ORDER BY INT(S_CODE)");
    // FILENAME and R_STREAM are hidden but still read from the rows, for loading the drawing and
    // for the location search.
    d.Columns = {{QStringLiteral("S_CODE"), QStringLiteral("ID"), 30},
                 HiddenColumn(QStringLiteral("FILENAME")),
                 HiddenColumn(QStringLiteral("R_STREAM")),
                 {QStringLiteral("DISCRIPT"), QStringLiteral("도면번호"), 100}};
    d.Columns[1].Caption = QStringLiteral("파일명");
    d.NotSearched = QStringLiteral("지적도를 먼저 검색하세요!");
    d.Missing = QStringLiteral("도면이 없거나 연결에 문제가 있습니다.!");
    d.LocationButton = true;
    return d;
}

}  // namespace

TfrmBK5_2::TfrmBK5_2(TWorkContext &Context) : TDrawingViewer(Context, CadastralViewer())
{
    // Connected after the base constructor filled the combo, so that fill lists nothing.
    // ChooseRiverByName blocks signals too, so hand-over keys list only through OpenWithKeys.
    connect(RiverCombo(), &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { List(); }); });
}

void TfrmBK5_2::SetSearchKeys(const QString &RiverName, const QString &SheetSerial)
{
    ChooseRiverByName(RiverName);
    pendingSerial_ = SheetSerial;
}

// True only when List threw nothing and found at least one row. A key that is missing from the
// list arrives as an empty string.
bool TfrmBK5_2::OpenWithKeys(const QStringList &Keys)
{
    SetSearchKeys(Keys.value(0), Keys.value(1));
    bool listed = false;
    Guarded([&] {
        List();
        listed = true;
    });
    return listed && Model()->RowCount() > 0;
}

void TfrmBK5_2::List()
{
    // An empty pending serial lists every sheet. A kept serial is used once and cleared, so the
    // next river change lists all sheets again.
    const QString serial = pendingSerial_.isEmpty() ? QStringLiteral("%") : pendingSerial_;
    pendingSerial_.clear();
    Query().SetParam(QStringLiteral("VS_CODE"), serial);
    Query().SetParam(QStringLiteral("VR_STREAM"), ComboRiver());
    OpenList();
}

// The row's R_STREAM and DISCRIPT are matched against the layer's R_STREAM and DO_COUNT. No
// current row, no Locate hook or no match all end in the same notice.
void TfrmBK5_2::spbLocationClick()
{
    const int row = Model()->CurrentRow();
    TLocateRequest r;
    r.Layer = QStringLiteral("STV003");
    r.Method = TLocateMethod::SelectByTwoKeys;
    r.Fields = {QStringLiteral("R_STREAM"), QStringLiteral("DO_COUNT")};
    r.Values = {Model()->StoredValue(row, QStringLiteral("R_STREAM")).toString(),
                Model()->StoredValue(row, QStringLiteral("DISCRIPT")).toString()};
    if (row < 0 || !Locate || !Locate(r)) Info(QStringLiteral("해당도곽이 없습니다!"));
}

// Each request for "frmBK5_2" makes a new viewer bound to the given context.
USTRAVI_REGISTER_WINDOW("frmBK5_2", [](TWorkContext &c) -> QWidget * { return new TfrmBK5_2(c); })
