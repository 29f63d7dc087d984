/*
 * Builds a window of tabbed query pages from a declaration and drives their searching, locating
 * and printing. A page is searched, opened with the river value and two keys, when the window is
 * first shown, when its tab becomes current, when the river combo changes or when the page asks to
 * research; focus leaving the pages for another widget of the window closes the current page's
 * queries. The flags printing_, switching_, closing_ and shown_ hold these reactions back while
 * printing, while switching tabs quietly, during teardown and before the first show. Printing
 * turns a page's report params into a request for the Print callback.
 */
#include "app/shell/kit/RegisterWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/core/VyErrors.h"

TRegisterWindow::TRegisterWindow(TWorkContext &Context, TRegisterDecl Decl, QWidget *Parent)
    : TWorkWindowBase(Context, Decl.Name, Decl.Caption, Parent ? Parent : Context.Host),
      decl_(std::move(Decl))
{
    auto *banner = new QLabel(decl_.Banner, this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    QFont f = banner->font();
    f.setBold(true);
    // The banner is bold at 1.3 times the font size, centred by a stretch on either side.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    banner->setFont(f);
    TopStrip()->addStretch(1);
    TopStrip()->addWidget(banner);
    TopStrip()->addStretch(1);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageCtrl"));
    for (const TPageDecl &p : decl_.Pages) {
        auto *page = new TPageView(p, Context.Data, false, tabs_);
        const int index = int(pages_.size());
        pages_.push_back(page);
        tabs_->addTab(page, p.Caption);
        // Each callback captures the page's index; a double click locates only when the page
        // declares Locate.
        page->OnResearch = [this, index] { SearchPage(index, true); };
        page->Grid()->OnRowDoubleClick = [this, index](int) {
            if (pages_[size_t(index)]->Decl().Locate) LocatePage(index);
        };
        page->Grid()->OnError = [this](const QString &text) { ReportError(text); };
        page->OnDetailError = [this](const QString &text) { ReportError(text); };
    }
    SetBody(tabs_);

    print_ = AddToolButton(QStringLiteral("btnPrint"), QStringLiteral(" 대장출력"));
    printMenu_ = new QMenu(print_);
    mnuSelect_ = printMenu_->addAction(QStringLiteral("선택부문"));
    mnuSelect_->setObjectName(QStringLiteral("mnuSelect"));
    mnuSelect_->setCheckable(true);
    mnuSelect_->setChecked(true);
    mnuAll_ = printMenu_->addAction(QStringLiteral("전체"));
    mnuAll_->setObjectName(QStringLiteral("mnuAll"));
    mnuAll_->setCheckable(true);
    print_->setMenu(printMenu_);
    print_->setPopupMode(QToolButton::MenuButtonPopup);
    // The two items behave as exclusive choices: checking or unchecking one sets the other to the
    // opposite, and printAll_ follows the All item.
    connect(mnuSelect_, &QAction::triggered, this, [this](bool checked) {
        mnuAll_->setChecked(!checked);
        printAll_ = mnuAll_->isChecked();
    });
    connect(mnuAll_, &QAction::triggered, this, [this](bool checked) {
        mnuSelect_->setChecked(!checked);
        printAll_ = mnuAll_->isChecked();
    });
    connect(print_, &QToolButton::clicked, this, [this] {
        // printing_ stays set for the whole print so searches and filter refills do not run
        // meanwhile.
        printing_ = true;
        PrintPage(CurrentPage());
        printing_ = false;
    });
    locate_ = AddToolButton(QStringLiteral("btnSearch"), QStringLiteral("위치확인"));
    connect(locate_, &QToolButton::clicked, this, [this] { LocatePage(CurrentPage()); });
    close_ = AddCloseButton(QStringLiteral("SpeedButton4"), QStringLiteral("종료"));

    FillFilterCombos();
    FillRivers();
    connect(RiverCombo(), &QComboBox::currentIndexChanged, this,
            [this] { SearchPage(CurrentPage(), true); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // A tab change searches only after the first show and not during a quiet switch from
        // SetCurrentPage.
        if (shown_ && !switching_) SearchPage(index, true);
    });
    // The connection is kept so the destructor can disconnect it.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &TRegisterWindow::FocusMoved);
    resize(900, 560);
}

TRegisterWindow::~TRegisterWindow()
{
    // The widgets' own teardown moves the focus and the current page: this
    // window no longer answers.
    closing_ = true;
    disconnect(focusWatch_);
    tabs_->blockSignals(true);
    RiverCombo()->blockSignals(true);
}

int TRegisterWindow::PageIndex(const QString &Name) const
{
    for (int i = 0; i < PageCount(); ++i)
        if (pages_[size_t(i)]->Decl().Name == Name) return i;
    return -1;
}

TPageView *TRegisterWindow::Page(int Index) const
{
    return Index >= 0 && Index < PageCount() ? pages_[size_t(Index)] : nullptr;
}

int TRegisterWindow::CurrentPage() const
{
    return tabs_->currentIndex();
}

void TRegisterWindow::SetCurrentPage(int Index, bool Search)
{
    // A quiet switch sets switching_ so the tab signal does not search. Choosing the page already
    // current emits no tab change, so it is searched directly; any other page is searched by the
    // tab change's handler once the window is shown.
    if (!Search) {
        switching_ = true;
        tabs_->setCurrentIndex(Index);
        switching_ = false;
    } else if (Index == CurrentPage()) {
        SearchPage(Index, true);
    } else {
        tabs_->setCurrentIndex(Index);
    }
}

void TRegisterWindow::SetRecordKeys(const QString &FirstKey, const QString &SecondKey,
                                    const QString &River)
{
    firstKey_ = FirstKey;
    secondKey_ = SecondKey;
    riverKey_ = River;
}

void TRegisterWindow::SearchAndShowPage(int Index)
{
    if (!Page(Index)) return;
    // Switching quietly and then searching runs exactly one search, even before the first show.
    SetCurrentPage(Index, false);
    SearchPage(Index, true);
}

QString TRegisterWindow::RiverValue() const
{
    // A river key given through SetRecordKeys overrides the combo.
    return riverKey_.isEmpty() ? ComboRiver() : riverKey_;
}

void TRegisterWindow::FillFilterCombos()
{
    if (printing_) return;
    for (TPageView *p : pages_) {
        try {
            p->FillFilters();
        } catch (const EVyError &e) {
            // Each page's failure is reported on its own, so the remaining pages still fill.
            ReportError(QString::fromUtf8(e.what()));
        }
    }
}

void TRegisterWindow::SearchPage(int Index, bool Open)
{
    TPageView *page = Page(Index);
    if (printing_ || closing_ || !page) return;
    // An empty key is passed as "%".
    const QString first = firstKey_.isEmpty() ? QStringLiteral("%") : firstKey_;
    const QString second = secondKey_.isEmpty() ? QStringLiteral("%") : secondKey_;
    locate_->setEnabled(page->Decl().Locate.has_value());
    searched_ = true;
    try {
        if (Open) {
            // Updates stay off while the page opens; the catch turns them back on so a failed open
            // does not leave the page unpainted.
            page->setUpdatesEnabled(false);
            page->Open(RiverValue(), first, second);
            page->setUpdatesEnabled(true);
        } else {
            page->Close();
        }
    } catch (const EVyError &e) {
        page->setUpdatesEnabled(true);
        ReportError(QString::fromUtf8(e.what()));
    }
    // With KeysOnce the two keys serve a single search; the river key stays.
    if (decl_.KeysOnce) {
        firstKey_.clear();
        secondKey_.clear();
    }
    // Runs after every search, including a failed one.
    PageSearched(Index, Open);
}

void TRegisterWindow::PageSearched(int, bool) {}

void TRegisterWindow::LocatePage(int Index)
{
    TPageView *page = Page(Index);
    if (!page || !page->Decl().Locate) return;
    // The row located is the model's current row.
    LocateRow(*page->Model(), page->Model()->CurrentRow(), *page->Decl().Locate);
}

TPrintRequest TRegisterWindow::PrintRequestFor(int Index, const QString &Form) const
{
    TPrintRequest r;
    TPageView *page = Page(Index);
    // A page without a report gives an empty request.
    if (!page || !page->Decl().Report) return r;
    r.Window = objectName();
    r.Page = page->Decl().Name;
    r.Form = Form.isEmpty() ? page->Decl().Report->Form : Form;
    r.All = printAll_;
    const TQueryTableModel &m = *page->Model();
    for (const TReportParam &p : page->Decl().Report->Params) {
        QString value;
        // Priority: a fixed value; with All printing, "%" for AllGivesAny or the river value for
        // AllGivesRiver; otherwise the current row's stored value, without pending edits.
        if (!p.Fixed.isEmpty())
            value = p.Fixed;
        else if (printAll_ && p.AllGivesAny)
            value = QStringLiteral("%");
        else if (printAll_ && p.AllGivesRiver)
            value = RiverValue();
        else
            value = m.StoredValue(m.CurrentRow(), p.Field).toString();  // empty without a row
        r.Params.append({p.Name, value});
    }
    return r;
}

void TRegisterWindow::PrintPage(int Index, const QString &Form)
{
    TPageView *page = Page(Index);
    if (!page || !page->Decl().Report || !Print) return;
    const TPrintRequest request = PrintRequestFor(Index, Form);
    // The previous flag is restored rather than cleared, since the print button's handler also
    // sets it around this call.
    const bool was = printing_;
    printing_ = true;
    // SetStayOnTop gets false before Print and true after it, even when Print throws a
    // std::exception, which is reported instead of propagating.
    SetStayOnTop(false, decl_.YieldOnPrint);
    try {
        Print(request);
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()));
    }
    SetStayOnTop(true, decl_.YieldOnPrint);
    printing_ = was;
}

void TRegisterWindow::showEvent(QShowEvent *Event)
{
    TWorkWindowBase::showEvent(Event);
    // Only the first show searches, and only when nothing was searched before it.
    if (shown_) return;
    shown_ = true;
    // A hand-over searched its page before the window was first shown.
    if (!searched_) SearchPage(CurrentPage(), true);
}

void TRegisterWindow::FocusMoved(QWidget *Old, QWidget *Now)
{
    // Only focus moving from inside the tabs to another widget of this window, other than the
    // river combo, closes the current page's queries.
    if (printing_ || closing_ || !Old || !Now || Now->window() != this) return;
    if (!tabs_->isAncestorOf(Old) || tabs_->isAncestorOf(Now) || Now == RiverCombo()) return;
    SearchPage(CurrentPage(), false);
}

void TRegisterWindow::CloseQueries()
{
    // closing_ stops any later search from reopening the pages just closed.
    closing_ = true;
    for (TPageView *p : pages_) p->Close();
}
