/*
 * A floating window that lists the register tables as a two-level tree built from Nodes, and opens
 * one table editor at a time. Numbers that are multiples of 100 are groups at the top level. Other
 * nodes hang under the most recent group, except 401, which stands alone at the top. A click on a
 * table marks it, closes and frees every declared table editor window, then opens the node's
 * editor by name. The window frees itself when closed and closes the editors as it goes.
 */
#include "app/registers/editors/FrmET2.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/registers/editors/EditorDecl.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"

namespace {

struct TNode {
    int Number;
    const char *Caption;
    const char *Editor;  // none for groups and for nodes that open nothing
};

// Row order builds the tree: each child attaches to the last group row above it, so moving a row
// can move it under another group.
const TNode Nodes[] = {
    {100, "기본정보", nullptr},
    {101, "하천기본정보", "frmHa_Basic"},
    {102, "유역정보", "frmBasin"},
    {103, "하천계획제원", "frmHyd_Plan"},
    {200, "대장정보", nullptr},
    {201, "하천개황", "frmHacode"},
    {202, "측량기준점", "frmSurvey"},
    {203, "유수상황", "frmQuant"},
    {204, "하천구역", "frmDistrict"},
    {205, "개수(제방)", "frmBank"},
    {206, "개수(호안)", "frmS_Bank_Revet"},
    {207, "개수/유수(부속물)", "frmStructure"},
    {208, "유수사용시설", "frmUse"},
    {209, "댐/하구둑설치", "frmDam"},
    {210, "하천구역결정조서", "frmDecision"},
    {211, "지번조서", "frmJibun"},
    {300, "인허가정보", nullptr},
    {301, "인허가", "frmApproval"},
    {302, "인허가연장", "frmS_Approval"},
    {401, "제방상세내역", nullptr},
};

// For example, 200 is a group and 205 is not; 401 is not a group by this test either.
bool IsGroup(int Number)
{
    return Number % 100 == 0;
}

}  // namespace

// Groups and 401 have no editor, so they give an empty string, and so does any number not in the
// table.
QString TfrmET2::EditorOf(int Number)
{
    for (const TNode &n : Nodes)
        if (n.Number == Number && n.Editor) return QString::fromUtf8(n.Editor);
    return {};
}

TfrmET2::TfrmET2(TWorkContext &Context, QWidget *Parent)
    : QWidget(Parent ? Parent : Context.Host, Qt::Tool | Qt::WindowStaysOnTopHint),
      context_(Context)
{
    setObjectName(QStringLiteral("frmET2"));
    setWindowTitle(QStringLiteral("속성 DB 편집"));
    // Each close frees the window, so the next opening builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tviewTable"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tree_);
    QTreeWidgetItem *group = nullptr;
    for (const TNode &n : Nodes) {
        QTreeWidgetItem *item = nullptr;
        // Groups, and the last node, stand at the top level.
        if (IsGroup(n.Number) || n.Number == 401) {
            item = new QTreeWidgetItem(tree_);
            // After 401 no group is current any more.
            group = IsGroup(n.Number) ? item : nullptr;
        } else {
            item = new QTreeWidgetItem(group);
        }
        item->setText(0, QString::fromUtf8(n.Caption));
        item->setData(0, NumberRole, n.Number);
        // Groups start with the closed-folder image (2) and tables with the plain image (0).
        SetImage(item, IsGroup(n.Number) ? 2 : 0);
    }
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { tviewTableClick(item); });
    // Expanding or collapsing a group makes it current and switches its image between 3 and 2.
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        tree_->setCurrentItem(item);
        SetImage(item, 3);
    });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        tree_->setCurrentItem(item);
        SetImage(item, 2);
    });
    resize(240, 420);
}

void TfrmET2::SetImage(QTreeWidgetItem *Item, int Image)
{
    // Image must be 0 to 3; the array order matches the ImageRole values described for the class.
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_FileIcon, QStyle::SP_ArrowRight,
                                                   QStyle::SP_DirClosedIcon,
                                                   QStyle::SP_DirOpenIcon};
    Item->setData(0, ImageRole, Image);
    Item->setIcon(0, style()->standardIcon(icons[Image]));
}

void TfrmET2::CloseEditors()
{
    // Every declared table editor is closed, not only the one this window opened last.
    for (const TEditorDecl &d : TableEditors()) {
        // Closed and freed now, so the next opening makes a new window.
        while (QWidget *w = FindForm(d.Name)) {
            w->close();
            delete w;
        }
    }
}

void TfrmET2::tviewTableClick(QTreeWidgetItem *Item)
{
    if (!Item) return;
    const int number = Item->data(0, NumberRole).toInt();
    // Group clicks do nothing here; expanding is left to the tree.
    if (IsGroup(number)) return;
    // The iterator walks nested items too, so the old mark is cleared under every group.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (!IsGroup((*it)->data(0, NumberRole).toInt())) SetImage(*it, 0);
    SetImage(Item, 1);
    // Editors are closed even when the clicked node opens nothing, as with 401.
    CloseEditors();
    const QString editor = EditorOf(number);
    if (editor.isEmpty()) return;
    // The context's hook is preferred when set; otherwise the registry opens the window directly.
    if (context_.OpenWindow)
        context_.OpenWindow(editor);
    else
        OpenWindow(editor, context_);
}

void TfrmET2::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    if (context_.Host) move(context_.Host->geometry().center() - rect().center());
}

void TfrmET2::closeEvent(QCloseEvent *Event)
{
    CloseEditors();
    QWidget::closeEvent(Event);
}

USTRAVI_REGISTER_WINDOW("frmET2", [](TWorkContext &c) -> QWidget * { return new TfrmET2(c); })
