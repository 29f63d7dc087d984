// The longitudinal section viewer ("종단도 조회").
#include <QComboBox>

#include "app/registers/drawingviewers/DrawingViewer.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

// The declaration carries everything this viewer differs by: window name, caption, size, drawing
// folder, grid name, listing query and its three columns. No location button is set here, unlike
// the cross-section viewer.
TDrawingViewerDecl LongitudinalViewer()
{
    TDrawingViewerDecl d;
    d.Name = QStringLiteral("frmBK6_1");
    d.Caption = QStringLiteral("종단도 조회");
    d.Size = QSize(625, 422);
    d.Folder = QStringLiteral("CadData\\종단도");
    d.GridName = QStringLiteral("dgrdVer");
    // INT(S_CODE) sorts the serials as numbers, so "10" follows "9" rather than "1".
    d.Sql = QStringLiteral(
        "SELECT * FROM VERTICAL WHERE R_STREAM LIKE :VR_STREAM ORDER BY INT(S_CODE)");
    d.Columns = {{QStringLiteral("S_CODE"), QStringLiteral("ID"), 30},
                 TGridColumn(QStringLiteral("FILENAME"), QStringLiteral("파일명"), 0, {}, true),
                 {QStringLiteral("DISCRIPT"), QStringLiteral("설명"), 120}};
    return d;
}

class TfrmBK6_1 : public TDrawingViewer {
public:
    explicit TfrmBK6_1(TWorkContext &Context) : TDrawingViewer(Context, LongitudinalViewer())
    {
        // Each change of the river combo lists the drawings again, with List run inside Guarded.
        connect(RiverCombo(), &QComboBox::currentIndexChanged, this,
                [this] { Guarded([this] { List(); }); });
    }

    void List() override
    {
        // The river parameter must be set before OpenList runs the query. It takes ComboRiver as
        // it comes; no wildcard is added here.
        Query().SetParam(QStringLiteral("VR_STREAM"), ComboRiver());
        OpenList();
    }
};

}  // namespace

USTRAVI_REGISTER_WINDOW("frmBK6_1", [](TWorkContext &c) -> QWidget * { return new TfrmBK6_1(c); })
