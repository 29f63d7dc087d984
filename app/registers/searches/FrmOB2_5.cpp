// The map-sheet search: the sheets of one river from one of the three
// sheet-frame layers of the open map (their own attribute tables, not the
// map database), and the main view zoomed to a chosen sheet.
//
// "전체" in the river combo lists the sheets of every river; a chosen row
// then gives the river of that sheet.
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/layers/VySelection.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Each entry describes one radio button: its object name, its caption and the map layer it lists.
struct TSheetKind {
    const char *Button;
    const char *Caption;
    const char *Layer;
};

// The array index is both the button id in kinds_ and the Kind passed to ListKind, so the order
// must stay topographic, annexed, cadastral.
const TSheetKind kKinds[] = {{"btn001", " 지형도 도곽", "STV001"},
                             {"btn002", " 부도 도곽", "STV002"},
                             {"btn003", " 지적도 도곽", "STV003"}};

// The state column's two images: 0 the chosen row, 1 any other.
QIcon StateIcon(bool Chosen)
{
    // The icon is drawn at run time on a 12×12 transparent pixmap: a grey-outlined circle, red
    // when chosen and light grey otherwise.
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Chosen ? QColor(220, 40, 40) : QColor(235, 235, 235));
    g.drawEllipse(1, 1, 10, 10);
    return QIcon(p);
}

// A character field's text as the attribute table keeps it.
QString FieldText(TVyBaseTable &Table, const QString &Field)
{
    // Reads from the table's current record, so SetRecNo must be called before it.
    return Table.FieldGet(Field);
}

// Lists sheets from a layer's attribute table instead of a query. ListKind fills the list, Choose
// stores the clicked row in sheet_ and river_, and LocateSheet selects that pair on the map.
class TfrmOB2_5 : public TWorkWindowBase {
public:
    explicit TfrmOB2_5(TWorkContext &Context);

private:
    static QString KindLayer(int Index);
    // Lists the sheets of a kind (0 topographic, 1 annexed, 2 cadastral).
    void ListKind(int Kind);
    void Choose(QTreeWidgetItem *Item);
    void LocateSheet();
    void CloseQueries() override;

    QButtonGroup *kinds_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QToolButton *locate_ = nullptr;
    // The listed layer, the river code and the chosen sheet number.
    QString layer_, river_, sheet_;
};

}  // namespace

TfrmOB2_5::TfrmOB2_5(TWorkContext &Context)
    : TWorkWindowBase(Context, QStringLiteral("frmOB2_5"), QStringLiteral("도곽정보 검색"),
                      Context.Host)
{
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QLabel(QStringLiteral("도곽별로 지도를 보여줍니다.."), body);
    header->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(header);
    auto *group = new QGroupBox(QStringLiteral(" 도곽 선택 "), body);
    group->setObjectName(QStringLiteral("grpKind"));
    auto *radios = new QVBoxLayout(group);
    kinds_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(kKinds[i].Caption), group);
        b->setObjectName(QString::fromLatin1(kKinds[i].Button));
        radios->addWidget(b);
        kinds_->addButton(b, i);
        // Only a click that leaves the button checked relists the sheets.
        connect(b, &QRadioButton::clicked, this, [this, b, i] {
            if (b->isChecked()) ListKind(i);
        });
    }
    layout->addWidget(group);
    list_ = new QTreeWidget(body);
    list_->setObjectName(QStringLiteral("lvResult"));
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHeaderLabels(
        {QStringLiteral("상태"), QStringLiteral("도곽명"), QStringLiteral("하천코드")});
    list_->header()->resizeSection(0, 32);
    list_->header()->resizeSection(1, 100);
    layout->addWidget(list_, 1);
    // A single click only marks the row. A double click marks it and locates it at once.
    connect(list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { Choose(item); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        Choose(item);
        LocateSheet();
    });
    SetBody(body);

    // The button locates the sheet chosen last; it does nothing until a row has been chosen.
    locate_ = AddToolButton(QStringLiteral("btnSeachValue"), QStringLiteral("위치확인"));
    AddCloseButton(QStringLiteral("btnClose"), QStringLiteral(" 종료"));
    connect(locate_, &QToolButton::clicked, this, [this] { LocateSheet(); });

    FillRivers();
    // A change of river relists the checked kind, which clears the list.
    connect(RiverCombo(), &QComboBox::currentIndexChanged, this, [this] {
        if (kinds_->checkedId() >= 0) ListKind(kinds_->checkedId());
    });
    // The window keeps a fixed size of at least 201×521, but never smaller than what the layout
    // needs.
    setFixedSize(QSize(201, 521).expandedTo(minimumSizeHint()));
    // setChecked does not emit clicked, so ListKind(0) has to be called explicitly to fill the
    // first list.
    kinds_->button(0)->setChecked(true);
    ListKind(0);
}

QString TfrmOB2_5::KindLayer(int Index)
{
    // An index outside 0 to 2 gives an empty layer name.
    return Index >= 0 && Index < 3 ? QString::fromLatin1(kKinds[Index].Layer) : QString();
}

void TfrmOB2_5::ListKind(int Kind)
{
    // "%" is the combo's value for every river, so it becomes an empty river_, which means no
    // filter. This line also replaces the river taken from any earlier chosen row.
    river_ = ComboRiver() == QStringLiteral("%") ? QString() : ComboRiver();
    layer_ = KindLayer(Kind);
    TVyGIS *map = Context().Map;
    // Without a map, a layer list or the named layer, the user is told and the current list stays
    // as it is.
    TVyBaseLayer *layer = map && map->Layers() ? map->Layers()->LayerByName(layer_) : nullptr;
    if (!layer) {
        ShowWindowInfo(&Context(), QStringLiteral("해당 도곽이 없습니다."));
        return;
    }
    list_->clear();
    // The cursor is restored after the try block, so an EVyError part-way through still resets it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TVyBaseTable *table = layer->GetDBTable();
        // The count comes from the layer, but the records are read from its table. With no table
        // the loop runs zero times.
        const int32_t count = table ? layer->GetRecordCount() : 0;
        // Records are numbered from 1, so n runs from 1 to count inclusive.
        for (int32_t n = 1; n <= count; ++n) {
            table->SetRecNo(n);
            const QString river = FieldText(*table, QStringLiteral("R_STREAM"));
            // The stored code is compared only after trimming, but the listed text keeps it as
            // stored; Choose trims it again.
            if (!river_.isEmpty() && river.trimmed() != river_) continue;
            auto *item = new QTreeWidgetItem(list_);
            item->setIcon(0, StateIcon(false));
            item->setText(1, FieldText(*table, QStringLiteral("DO_COUNT")));
            item->setText(2, river);
        }
    } catch (const EVyError &e) {
        // If the table fails, the rows read so far stay listed and the error is reported.
        ReportError(QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
}

void TfrmOB2_5::Choose(QTreeWidgetItem *Item)
{
    if (!Item) return;
    // Every row's icon is redrawn, so only the clicked row shows as chosen.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setIcon(0, StateIcon(list_->topLevelItem(i) == Item));
    sheet_ = Item->text(1).trimmed();
    // The river is taken from the row itself, so a sheet chosen under "전체" (empty river_) still
    // carries its river.
    river_ = Item->text(2).trimmed();
}

void TfrmOB2_5::LocateSheet()
{
    // Nothing is located until a sheet is chosen. A relist under "전체" also empties river_ until
    // the next choice.
    if (sheet_.isEmpty() || layer_.isEmpty() || river_.isEmpty()) return;
    // The old selection is cleared first, so only the located sheet stays selected.
    if (Context().View) Context().View->Selection().ClearAndRepaint();
    TMapLinks *links = Context().Links;
    bool found = false;
    try {
        // The sheet is matched on both R_STREAM and DO_COUNT, the two values shown in the row.
        // found stays false when there are no links.
        found = links && links->SelectByTwoKeys(layer_, QStringLiteral("R_STREAM"),
                                                QStringLiteral("DO_COUNT"), river_, sheet_);
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
        return;
    }
    // The layer is made visible only after a sheet was selected; found can only be true when links
    // is set.
    if (found)
        links->SetLayerVisible(layer_, true);
    else
        ShowWindowInfo(&Context(), QStringLiteral("해당도곽이 없습니다!"));
}

void TfrmOB2_5::CloseQueries()
{
    // On close, all three frame layers are hidden and made unselectable, whichever one was listed.
    if (TMapLinks *links = Context().Links) {
        for (const TSheetKind &k : kKinds) {
            links->SetLayerVisible(QString::fromLatin1(k.Layer), false);
            links->SetLayerSelectable(QString::fromLatin1(k.Layer), false);
        }
    }
}

// The factory key is the window name given to the base, "frmOB2_5".
USTRAVI_REGISTER_WINDOW("frmOB2_5", [](TWorkContext &c) -> QWidget * { return new TfrmOB2_5(c); })
