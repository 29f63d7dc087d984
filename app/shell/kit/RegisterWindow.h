// The register window: the declared pages of one statutory register in a
// page control under the river combo, each page a grid with its row's
// read-only edits and its "조  회" filters; a bottom strip with the print
// button (popup "선택부문" / "전체"), the locate button and the close button.
//
// A page is queried when it becomes active, when the river changes, when its
// "재조회" is pressed, and by SearchPage; its query is closed when the focus
// leaves the pages for a control other than the river combo. Search windows
// preset keys (SetRecordKeys) before searching a page. While a print runs
// nothing is queried again.
//
// A window is a declaration plus, where a register has more, a subclass
// that adds buttons (AddToolButton) and reacts in PageSearched.
#pragma once

#include <memory>
#include <vector>

#include "app/shell/kit/WorkWindowBase.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TPageView;
class TQueryTableModel;

class TRegisterWindow : public TWorkWindowBase {
public:
    TRegisterWindow(TWorkContext &Context, TRegisterDecl Decl, QWidget *Parent = nullptr);
    ~TRegisterWindow() override;

    const TRegisterDecl &Decl() const { return decl_; }
    int PageCount() const { return int(pages_.size()); }
    int PageIndex(const QString &Name) const;
    TPageView *Page(int Index) const;
    int CurrentPage() const;
    // Makes the page active (which queries it, unless Search is false).
    void SetCurrentPage(int Index, bool Search = true);

    // The keys a search window presets: kind (or the page's first key),
    // serial, river; an empty key means "%". A preset river wins over the
    // combo until the window closes.
    void SetRecordKeys(const QString &FirstKey, const QString &SecondKey, const QString &River);
    const QString &FirstKey() const { return firstKey_; }
    const QString &SecondKey() const { return secondKey_; }
    const QString &RiverKey() const { return riverKey_; }
    // A search window's hand-over: makes the page active and searches it
    // once, with the preset keys (making it active does not search it again).
    void SearchAndShowPage(int Index);
    // A hand-over that names no page: the register shows what the preset
    // keys name (default: nothing).
    virtual void SearchPresetKeys() {}
    // (Re)opens the page's query; with Open false only closes it.
    void SearchPage(int Index, bool Open);
    void LocatePage(int Index);
    // Prints the page's selected row ("선택부문") or, with "전체", every row
    // of the river the window lists (every river when the combo is on
    // "전체") on its report form, or on another form of the page that takes
    // the same parameters.
    void PrintPage(int Index, const QString &Form = {});
    // The river the pages are queried with.
    QString RiverValue() const;

    bool PrintAll() const { return printAll_; }
    bool Printing() const { return printing_; }
    // Printing on the report forms (default: none; the report renderer
    // takes it over).
    TPrintHook Print;
    // The request PrintPage sends for the page's selected row (on Form
    // when given, else on the page's own form).
    TPrintRequest PrintRequestFor(int Index, const QString &Form = {}) const;

    QTabWidget *Pages() const { return tabs_; }
    QToolButton *PrintButton() const { return print_; }
    QToolButton *LocateButton() const { return locate_; }
    QToolButton *CloseButton() const { return close_; }
    QAction *SelectedAction() const { return mnuSelect_; }
    QAction *AllAction() const { return mnuAll_; }

    // Refills every list filter (skipped while printing).
    void FillFilterCombos();

protected:
    // After a page was searched (subclasses: page-specific buttons, extra
    // statements).
    virtual void PageSearched(int Index, bool Open);
    void showEvent(QShowEvent *Event) override;
    void CloseQueries() override;

private:
    void FocusMoved(QWidget *Old, QWidget *Now);

    TRegisterDecl decl_;
    std::vector<TPageView *> pages_;
    QTabWidget *tabs_ = nullptr;
    QToolButton *print_ = nullptr;
    QToolButton *locate_ = nullptr;
    QToolButton *close_ = nullptr;
    QMenu *printMenu_ = nullptr;
    QAction *mnuSelect_ = nullptr;
    QAction *mnuAll_ = nullptr;
    QString firstKey_, secondKey_, riverKey_;
    bool printAll_ = false;
    bool printing_ = false;
    bool shown_ = false;
    bool searched_ = false;   // a page was searched (before the first showing: a hand-over)
    bool switching_ = false;  // the page changes without being searched
    bool closing_ = false;
    QMetaObject::Connection focusWatch_;
};
