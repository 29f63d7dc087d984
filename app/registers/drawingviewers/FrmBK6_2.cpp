/*
 * Builds the cross-section viewer from its declaration, lists the [CROSS] drawings of the combo's
 * river and lists them again on each river change. OpenWithKeys joins keys 1 and 2 into a
 * "main+sub" station text and passes it to OpenAtStation. OpenAtStation works only on a list that
 * is already open: it makes the matching row current, then loads its drawing. After a load,
 * AfterLoad runs spbLocationClick, which reads that current row, splits its label into main and
 * sub numbers and flashes the station in layer STV029.
 */
#include "app/registers/drawingviewers/FrmBK6_2.h"

#include <QComboBox>
#include <QRegularExpression>

#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayers.h"

namespace {

TDrawingViewerDecl CrossSectionViewer()
{
    TDrawingViewerDecl d;
    d.Name = QStringLiteral("frmBK6_2");
    d.Caption = QStringLiteral("횡단도 조회");
    d.Size = QSize(542, 397);
    d.Folder = QStringLiteral("CadData\\횡단도");
    d.GridName = QStringLiteral("dgrdHor");
    d.Sql =
        QStringLiteral("SELECT * FROM [CROSS] WHERE R_STREAM LIKE :VR_STREAM ORDER BY INT(S_CODE)");
    d.Columns = {{QStringLiteral("S_CODE"), QStringLiteral(" ID"), 30},
                 TGridColumn(QStringLiteral("FILENAME"), QStringLiteral("파일명"), 0, {}, true),
                 {QStringLiteral("DISCRIPT"), QStringLiteral("지점"), 100}};
    // Unlike the longitudinal viewer, this one asks for a location button, which runs
    // spbLocationClick.
    d.LocationButton = true;
    return d;
}

const QString SStationLayer = QStringLiteral("STV029");

}  // namespace

TfrmBK6_2::TfrmBK6_2(TWorkContext &Context) : TDrawingViewer(Context, CrossSectionViewer())
{
    connect(RiverCombo(), &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { List(); }); });
}

void TfrmBK6_2::List()
{
    Query().SetParam(QStringLiteral("VR_STREAM"), ComboRiver());
    OpenList();
}

bool TfrmBK6_2::OpenAtStation(const QString &Station)
{
    TQueryTableModel *m = Model();
    // With no open list there are no rows to match, so the user is told to search first and
    // nothing opens.
    if (!m->Active()) {
        Info(QStringLiteral("구조물을 먼저 검색하세요!"));
        return false;
    }
    const QString wanted = Station.trimmed();
    // Rows are tried in list order (INT(S_CODE)) and the first exact match wins. Only the station
    // is trimmed, so a label stored with blanks around it never matches.
    for (int row = 0; row < m->RowCount(); ++row) {
        if (m->StoredValue(row, QStringLiteral("DISCRIPT")).toString() != wanted) continue;
        const QString name = m->StoredValue(row, QStringLiteral("FILENAME")).toString();
        // A matching row with a blank file name ends the search with false and no message. Later
        // rows with the same label are not tried.
        if (name.trimmed().isEmpty()) return false;
        // The row is made current before loading, because AfterLoad's spbLocationClick reads the
        // current row to find the station on the map.
        m->SetCurrentRow(row);
        return LoadDrawing(name);
    }
    Info(QStringLiteral("횡단도가 존재하지 않습니다."));
    return false;
}

bool TfrmBK6_2::OpenWithKeys(const QStringList &Keys)
{
    // Keys "R1", "7", "0" give "7+0". Missing keys read as empty, so an empty list gives "+".
    const QString station = Keys.value(1) + QStringLiteral("+") + Keys.value(2);
    bool opened = false;
    Guarded([&] { opened = OpenAtStation(station); });
    return opened;
}

// The station of the current row on the map; the layer shown when found.
void TfrmBK6_2::spbLocationClick()
{
    TVyGIS *map = Context().Map;
    TMapLinks *links = Context().Links;
    // The index is -1 when there is no map, no layer list, or no layer named STV029.
    const int layer = map && map->MapLayers() ? map->MapLayers()->IndexOfName(SStationLayer) : -1;
    if (layer < 0 || !links) {
        Info(QStringLiteral("측점 레이어가 지도상에 존재하지 않아 해당위치를 찾을 수 없습니다."));
        return;
    }
    const int row = Model()->CurrentRow();
    // With no current row, label and river stay empty, so main and plus are empty too.
    const QString label =
        row < 0 ? QString() : Model()->StoredValue(row, QStringLiteral("DISCRIPT")).toString();
    // The layer holds the stations of every river of the map.
    const QString river =
        row < 0 ? QString() : Model()->StoredValue(row, QStringLiteral("R_STREAM")).toString();
    // The split is on '+' or blank, with empty parts dropped. "7+0" gives "7" and "0". "7 + 20"
    // gives "7" and "20". "7" alone gives an empty sub number, and a label of three parts also
    // leaves plus empty.
    const QStringList parts =
        label.split(QRegularExpression(QStringLiteral("[+ ]")), Qt::SkipEmptyParts);
    const QString main = parts.value(0);
    const QString plus = parts.size() == 2 ? parts[1] : QString();
    // "7+0" and a station whose sub-number is blank are one station.
    if (links->FlashStationInLayerIndex(layer, river, QStringLiteral("ST_BON"),
                                        QStringLiteral("ST_BU"), main, plus))
        links->SetLayerVisible(SStationLayer, true);
    else
        Info(QStringLiteral("해당 측점이 없습니다!"));
}

USTRAVI_REGISTER_WINDOW("frmBK6_2", [](TWorkContext &c) -> QWidget * { return new TfrmBK6_2(c); })
