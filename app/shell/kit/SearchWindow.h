// The search window: a header line, the river combo and the declared
// criteria above one grid of results; a search button; a tool strip with
// "대장조서" (the register of the row), "약도생성" (the location map),
// "위치확인" (find the row's object; also a double click on the grid) and
// " 종료". The register and location-map actions belong to each window
// (OnRegister, OnLocationMap); everything else is the declaration.
#pragma once

#include <functional>

#include "app/shell/kit/WorkWindowBase.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class TDataGrid;
class TFilterBox;
class TPageView;
class TQueryTableModel;

class TSearchWindow : public TWorkWindowBase {
public:
    TSearchWindow(TWorkContext &Context, TSearchDecl Decl, QWidget *Parent = nullptr);
    ~TSearchWindow() override;

    const TSearchDecl &Decl() const { return decl_; }
    // Runs the search (nothing while busy).
    void Search();
    // Finds the current row's map object.
    void LocateCurrent();
    // Set while a location map is made; searches wait.
    void SetBusy(bool Busy) { busy_ = Busy; }
    bool Busy() const { return busy_; }
    // The flag itself, for a print that sets and clears it on every path.
    bool &BusyFlag() { return busy_; }

    std::function<void(TSearchWindow &)> OnRegister;
    std::function<void(TSearchWindow &)> OnLocationMap;

    TPageView *Page() const { return page_; }
    TQueryTableModel *Model() const;
    TDataGrid *Grid() const;
    TFilterBox *Filter(const QString &Name) const;
    QPushButton *SearchButton() const { return search_; }
    QToolButton *RegisterButton() const { return register_; }
    QToolButton *MapButton() const { return map_; }
    QToolButton *LocateButton() const { return locate_; }
    QToolButton *CloseButton() const { return close_; }

protected:
    // Puts a window's own criteria before the declared filters (left of
    // the search button).
    void SetCriteria(QWidget *Criteria);
    void showEvent(QShowEvent *Event) override;
    void CloseQueries() override;

private:
    TSearchDecl decl_;
    TPageView *page_ = nullptr;
    QHBoxLayout *criteria_ = nullptr;
    QPushButton *search_ = nullptr;
    QToolButton *register_ = nullptr;
    QToolButton *map_ = nullptr;
    QToolButton *locate_ = nullptr;
    QToolButton *close_ = nullptr;
    bool busy_ = false;
    bool shown_ = false;
};
