/*
 * Builds a one-grid search window from its declaration and wires its controls. The search button,
 * Enter in a criteria edit and, when declared, the first showing all run Search, which reopens the
 * page with the combo's river and '%' for both keys. The register and map buttons call the
 * window's own callbacks. Locating, by button or double click, uses the page's declared locate
 * rule.
 */
#include "app/shell/kit/SearchWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/FilterBox.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/core/VyErrors.h"

TSearchWindow::TSearchWindow(TWorkContext &Context, TSearchDecl Decl, QWidget *Parent)
    : TWorkWindowBase(Context, Decl.Name, Decl.Caption, Parent ? Parent : Context.Host),
      decl_(std::move(Decl))
{
    TopStrip()->addStretch(1);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QLabel(decl_.Header, body);
    header->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(header);

    page_ = new TPageView(decl_.Page, Context.Data, true, body);
    auto *criteria = new QHBoxLayout;
    criteria_ = criteria;
    // The filter group takes the spare width; the search button keeps its size at the bottom edge.
    if (page_->FilterGroup()) criteria->addWidget(page_->FilterGroup(), 1);
    search_ = new QPushButton(decl_.SearchButton, body);
    search_->setObjectName(QStringLiteral("btnSearch"));
    search_->setDefault(true);
    search_->setAutoDefault(true);
    criteria->addWidget(search_, 0, Qt::AlignBottom);
    layout->addLayout(criteria);
    layout->addWidget(page_, 1);
    SetBody(body);

    register_ = AddToolButton(QStringLiteral("btnDB"), QStringLiteral("대장조서"));
    map_ = AddToolButton(QStringLiteral("btnMap"), QStringLiteral("약도생성"));
    locate_ = AddToolButton(QStringLiteral("btnSearchValue"), QStringLiteral("위치확인"));
    close_ = AddCloseButton(QStringLiteral("btnClose"), QStringLiteral(" 종료"));
    connect(search_, &QPushButton::clicked, this, &TSearchWindow::Search);
    // Either callback may be unset, and the button then does nothing.
    connect(register_, &QToolButton::clicked, this, [this] {
        if (OnRegister) OnRegister(*this);
    });
    connect(map_, &QToolButton::clicked, this, [this] {
        if (OnLocationMap) OnLocationMap(*this);
    });
    connect(locate_, &QToolButton::clicked, this, &TSearchWindow::LocateCurrent);
    page_->Grid()->OnRowDoubleClick = [this](int) { LocateCurrent(); };
    page_->Grid()->OnError = [this](const QString &text) { ReportError(text); };
    // Enter in a criteria box searches, as the default button does.
    for (TFilterBox *f : page_->Filters())
        if (f->Edit()) connect(f->Edit(), &QLineEdit::returnPressed, this, &TSearchWindow::Search);

    // A failure to fill the filter lists is reported, and the window is still built.
    try {
        page_->FillFilters();
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
    }
    FillRivers();
    resize(620, 480);
}

TSearchWindow::~TSearchWindow() = default;

void TSearchWindow::SetCriteria(QWidget *Criteria)
{
    // Index 0 places the window's criteria to the left of the filter group, with the same stretch.
    criteria_->insertWidget(0, Criteria, 1);
}

TQueryTableModel *TSearchWindow::Model() const
{
    return page_->Model();
}

TDataGrid *TSearchWindow::Grid() const
{
    return page_->Grid();
}

TFilterBox *TSearchWindow::Filter(const QString &Name) const
{
    return page_->Filter(Name);
}

void TSearchWindow::Search()
{
    // While a location map is made (SetBusy), a search is dropped, not queued.
    if (busy_) return;
    try {
        // '%' leaves the two keys unrestricted, so only the river narrows the list.
        page_->Open(ComboRiver(), QStringLiteral("%"), QStringLiteral("%"));
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

void TSearchWindow::LocateCurrent()
{
    // For a page declared without a locate rule, the button and the double click do nothing.
    if (!decl_.Page.Locate) return;
    LocateRow(*Model(), Model()->CurrentRow(), *decl_.Page.Locate);
}

void TSearchWindow::showEvent(QShowEvent *Event)
{
    TWorkWindowBase::showEvent(Event);
    // Focusing and the automatic search happen only on the first showing, not when the window is
    // shown again.
    if (shown_) return;
    shown_ = true;
    if (decl_.FocusGridOnShow) Grid()->setFocus();
    if (decl_.SearchOnShow) Search();
}

void TSearchWindow::CloseQueries()
{
    page_->Close();
}
