/*
 * Builds one declared page as widgets: the main query, model and grid on the left, and on the
 * right a scrolling column of edits, inner tabs and detail groups, with the filter group below it.
 * Each detail gets its own query and model, joined to the main model by a TMasterDetailLink, so it
 * reopens whenever the master row changes. Open closes everything, gathers values through
 * ParamValues (declared sources first, then filters), and opens the main model; the details then
 * follow its current row. A null data module gives queries with no database.
 */
#include "app/shell/kit/PageView.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/shell/database/DM.h"
#include "app/shell/kit/DataEdits.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/FilterBox.h"
#include "app/shell/kit/MasterDetailLink.h"
#include "app/shell/kit/QueryTableModel.h"

// Held in details_ by unique_ptr, so Query keeps a fixed address, which the model takes through
// SetQuery. Model and Link are Qt children of the page, and Grid is a child of its group box.
struct TPageView::Detail {
    TVyQuery Query;
    TQueryTableModel *Model = nullptr;
    TDataGrid *Grid = nullptr;
    TMasterDetailLink *Link = nullptr;
};

namespace {

// Sums the widths of columns that are not hidden; e.g. widths 0 (hidden), 80 and 120 give 200.
int VisibleWidth(const std::vector<TGridColumn> &columns)
{
    int width = 0;
    for (const TGridColumn &c : columns)
        if (!c.Hidden) width += c.Width;
    return width;
}

TDataGrid *MakeGrid(TQueryTableModel *model, const QString &name, int width, QWidget *parent)
{
    auto *grid = new TDataGrid(parent);
    grid->setObjectName(name);
    grid->SetQueryModel(model);
    // A width of 200 gives a fixed 236; width 0 leaves the grid free to size, as detail grids are.
    if (width > 0) grid->setFixedWidth(width + 36);
    return grid;
}

}  // namespace

TPageView::TPageView(const TPageDecl &Decl, TDModule *Data, bool FiltersApart, QWidget *Parent)
    : QWidget(Parent), decl_(Decl), data_(Data), query_(Data ? &Data->dBase : nullptr)
{
    setObjectName(Decl.Name);
    query_.SetSQL(Decl.Sql);
    model_ = new TQueryTableModel(this);
    model_->SetDataModule(Data);
    model_->SetLookUps(Decl.LookUps);
    model_->SetColumns(Decl.Columns);
    model_->SetQuery(&query_);
    // The name falls back to the page name plus "Grid"; the width is GridWidth, or the visible
    // columns' total when GridWidth is 0.
    grid_ = MakeGrid(model_,
                     Decl.GridName.isEmpty() ? Decl.Name + QStringLiteral("Grid") : Decl.GridName,
                     Decl.GridWidth > 0 ? Decl.GridWidth : VisibleWidth(Decl.Columns), this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid_);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);

    // The inner tabs, in order of first naming.
    QStringList subPages;
    // Edits are scanned before details, so a tab named only by a detail comes after every tab an
    // edit names.
    for (const TEditDecl &e : Decl.Edits)
        if (!e.SubPage.isEmpty() && !subPages.contains(e.SubPage)) subPages << e.SubPage;
    for (const TDetailDecl &d : Decl.Details)
        if (!d.SubPage.isEmpty() && !subPages.contains(d.SubPage)) subPages << d.SubPage;
    // Picks the edits whose SubPage equals tab; an empty tab picks those shown above the tab
    // control.
    const auto editsOn = [](const std::vector<TEditDecl> &all, const QString &tab) {
        std::vector<TEditDecl> some;
        for (const TEditDecl &e : all)
            if (e.SubPage == tab) some.push_back(e);
        return some;
    };
    const std::vector<TEditDecl> topEdits = editsOn(Decl.Edits, QString());
    if (!topEdits.empty()) rightLayout->addWidget(EditsFor(model_, topEdits, right));
    QTabWidget *inner = nullptr;
    std::vector<QVBoxLayout *> tabLayouts;
    // The tab control exists only when some edit or detail names a sub-page; otherwise inner stays
    // null, and no detail takes the sub-page branch below.
    if (!subPages.isEmpty()) {
        inner = new QTabWidget(right);
        inner->setObjectName(Decl.Name + QStringLiteral("Tabs"));
        for (const QString &tab : subPages) {
            auto *w = new QWidget(inner);
            auto *l = new QVBoxLayout(w);
            const std::vector<TEditDecl> edits = editsOn(Decl.Edits, tab);
            if (!edits.empty()) l->addWidget(EditsFor(model_, edits, w));
            // tabLayouts runs parallel to subPages, so a sub-page's index in subPages finds both
            // its layout and its tab widget.
            tabLayouts.push_back(l);
            inner->addTab(w, tab);
        }
        rightLayout->addWidget(inner);
    }

    for (const TDetailDecl &d : Decl.Details) {
        auto detail = std::make_unique<Detail>();
        // Each detail query uses the same database as the main query.
        detail->Query.SetDatabase(Data ? &Data->dBase : nullptr);
        detail->Query.SetSQL(d.Sql);
        detail->Model = new TQueryTableModel(this);
        detail->Model->setObjectName(d.Name);
        detail->Model->SetDataModule(Data);
        detail->Model->SetLookUps(d.LookUps);
        detail->Model->SetColumns(d.Columns);
        detail->Model->SetQuery(&detail->Query);
        detail->Link = new TMasterDetailLink(model_, detail->Model, d.FieldOfParam, this);
        // OnDetailError is read when an error happens, so the owner may set it after construction.
        detail->Link->OnError = [this](const QString &text) {
            if (OnDetailError) OnDetailError(text);
        };
        QWidget *holder = right;
        QVBoxLayout *holderLayout = rightLayout;
        if (!d.SubPage.isEmpty()) {
            // The index is never -1 here, because every detail's non-empty SubPage was added to
            // subPages above.
            const qsizetype at = subPages.indexOf(d.SubPage);
            holderLayout = tabLayouts[size_t(at)];
            holder = inner->widget(int(at));
        }
        // A detail with neither columns nor edits gets no widgets, but its query still follows the
        // master row and is reachable through DetailModel.
        if (!d.Columns.empty() || !d.Edits.empty()) {
            auto *group = new QGroupBox(d.Caption, holder);
            auto *groupLayout = new QVBoxLayout(group);
            if (!d.Columns.empty()) {
                detail->Grid = MakeGrid(detail->Model, d.Name + QStringLiteral("Grid"), 0, group);
                detail->Grid->setMinimumHeight(90);
                groupLayout->addWidget(detail->Grid);
            }
            if (!d.Edits.empty()) groupLayout->addWidget(EditsFor(detail->Model, d.Edits, group));
            holderLayout->addWidget(group);
        }
        details_.push_back(std::move(detail));
    }
    // Stretches go last so each tab's edits and groups pack at its top.
    for (QVBoxLayout *l : tabLayouts) l->addStretch(1);

    rightLayout->addStretch(1);

    // The edits scroll; the "조  회" group stays in sight below them.
    auto *column = new QVBoxLayout;
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(right);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);
    // With no edits and no details, right holds only a stretch, so the scroll area is hidden.
    if (Decl.Edits.empty() && Decl.Details.empty()) scroll->hide();

    if (!Decl.Filters.empty()) {
        // With FiltersApart the group has no caption and no 재조회 button and is not put in the
        // column; the owner places it through FilterGroup().
        auto *group = new QGroupBox(FiltersApart ? QString() : QStringLiteral("조  회"));
        group->setObjectName(Decl.Name + QStringLiteral("Filters"));
        auto *form = new QFormLayout(group);
        for (const TFilterDecl &f : Decl.Filters) {
            auto *box = new TFilterBox(f, group);
            filters_.push_back(box);
            // Rows follow the declared filter order, which is also the order ParamValues reads the
            // filters in.
            form->addRow(f.Caption, box);
        }
        if (!FiltersApart) {
            research_ = new QPushButton(QStringLiteral("재조회"), group);
            research_->setObjectName(Decl.Name + QStringLiteral("Research"));
            form->addRow(QString(), research_);
            connect(research_, &QPushButton::clicked, this, [this] {
                if (OnResearch) OnResearch();
            });
            column->addWidget(group);
        }
        filterGroup_ = group;
    }
    // The column goes beside the grid only when it shows something: the scroll area, or the filter
    // group that came with 재조회.
    const bool besideGrid = !scroll->isHidden() || (research_ != nullptr);
    if (besideGrid) {
        layout->addLayout(column, 1);
    } else {
        // The unused layout has no parent, so it is deleted here; the fixed width from MakeGrid is
        // lifted so the grid fills the page.
        delete column;
        scroll->hide();
        grid_->setMinimumWidth(0);
        grid_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

TPageView::~TPageView() = default;

// Consecutive edits with the same Group share one form, inside a box captioned with the group, or
// a plain widget without margins when there is no group. A group that returns after another starts
// a new box; e.g. groups A, A, B, A give three boxes.
QWidget *TPageView::EditsFor(TQueryTableModel *Model, const std::vector<TEditDecl> &Edits,
                             QWidget *Parent)
{
    auto *box = new QWidget(Parent);
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    QFormLayout *form = nullptr;
    QString group;
    for (const TEditDecl &e : Edits) {
        // The !form test makes the first edit always open a form, even when its group is empty.
        if (!form || e.Group != group) {
            group = e.Group;
            QWidget *holder = box;
            if (!group.isEmpty()) {
                auto *g = new QGroupBox(group, box);
                holder = g;
                outer->addWidget(g);
            } else {
                holder = new QWidget(box);
                outer->addWidget(holder);
            }
            form = new QFormLayout(holder);
            if (group.isEmpty()) form->setContentsMargins(0, 0, 0, 0);
        }
        QWidget *parent = form->parentWidget();
        // A memo edit takes no display format.
        QWidget *edit = e.Memo
                            ? static_cast<QWidget *>(new TDbMemo(Model, e.Field, parent))
                            : static_cast<QWidget *>(new TDbEdit(Model, e.Field, e.Format, parent));
        if (e.Memo) edit->setMaximumHeight(60);
        // A suffix goes in a row widget to the right of the edit, and the edit takes the stretch.
        if (e.Suffix.isEmpty()) {
            form->addRow(e.Caption, edit);
        } else {
            auto *row = new QWidget(parent);
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(edit, 1);
            h->addWidget(new QLabel(e.Suffix, row));
            form->addRow(e.Caption, row);
        }
    }
    return box;
}

TFilterBox *TPageView::Filter(const QString &Name) const
{
    // Scans in declared order; with duplicate names, the first filter wins, and an unknown name
    // gives null.
    for (TFilterBox *f : filters_)
        if (f->Decl().Name == Name) return f;
    return nullptr;
}

TQueryTableModel *TPageView::DetailModel(int Index) const
{
    // An index out of range gives null.
    return Index >= 0 && Index < DetailCount() ? details_[size_t(Index)]->Model : nullptr;
}

TMasterDetailLink *TPageView::DetailLink(int Index) const
{
    return Index >= 0 && Index < DetailCount() ? details_[size_t(Index)]->Link : nullptr;
}

QTabWidget *TPageView::SubPages() const
{
    // Found by the object name the constructor gave the tab control; null when the page has no
    // sub-pages.
    return findChild<QTabWidget *>(decl_.Name + QStringLiteral("Tabs"));
}

TDataGrid *TPageView::DetailGrid(int Index) const
{
    // Also null for a detail declared without columns.
    return Index >= 0 && Index < DetailCount() ? details_[size_t(Index)]->Grid : nullptr;
}

void TPageView::FillFilters()
{
    // Every filter is filled even after one fails; only the first failure is rethrown, after the
    // loop.
    std::exception_ptr failure;
    for (TFilterBox *f : filters_) {
        try {
            f->Fill(data_);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void TPageView::Close()
{
    model_->Close();  // the details follow (no master row)
    // Closing each detail directly also covers links that are disabled, which ignore the master's
    // row change.
    for (auto &d : details_) d->Model->Close();
}

QList<QPair<QString, QString>> TPageView::ParamValues(const QString &River, const QString &FirstKey,
                                                      const QString &SecondKey) const
{
    QList<QPair<QString, QString>> values;
    // Declared parameters come first, in declaration order; filter parameters follow.
    for (const TParamDecl &p : decl_.Params) {
        switch (p.Source) {
        case TParamSource::River: values.append({p.Name, River}); break;
        case TParamSource::FirstKey: values.append({p.Name, FirstKey}); break;
        case TParamSource::SecondKey: values.append({p.Name, SecondKey}); break;
        case TParamSource::Fixed: values.append({p.Name, p.Value}); break;
        case TParamSource::Window:
            // Without a WindowParam callback, a Window parameter is "%".
            values.append({p.Name, WindowParam ? WindowParam(p.Name) : QStringLiteral("%")});
            break;
        }
    }
    for (const TFilterBox *f : filters_) {
        const QStringList v = f->Values();
        // A filter that returns fewer values than it has parameters is padded with "%"; e.g.
        // Params {A, B} with values {"X"} give A=X and B=%.
        for (int i = 0; i < f->Decl().Params.size(); ++i)
            values.append({f->Decl().Params[i], v.value(i, kAnyValue)});
    }
    return values;
}

void TPageView::Open(const QString &River, const QString &FirstKey, const QString &SecondKey)
{
    // Closing first leaves the page and its details empty if setting a parameter or opening fails.
    Close();
    for (const auto &[name, value] : ParamValues(River, FirstKey, SecondKey))
        if (query_.ParamCount() > 0) query_.SetParam(name, value);
    model_->Open();
}
