// One declared page as widgets: its query and model, the grid on the left,
// the read-only edits of the current row (and of the detail queries) on the
// right, and the "조  회" group of filters with its "재조회" button. The
// register window shows one per tab; the search window shows one with its
// filters above the grid.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "app/shell/kit/PageDecl.h"
#include "framework/storage/database/VyDatabase.h"

class QGroupBox;
class QPushButton;
class TDataGrid;
class TFilterBox;
class TMasterDetailLink;
class TQueryTableModel;
class TDModule;

class TPageView : public QWidget {
public:
    // FiltersApart: the filters are not placed in the page (the owner places
    // FilterGroup() where it wants them).
    TPageView(const TPageDecl &Decl, TDModule *Data, bool FiltersApart = false,
              QWidget *Parent = nullptr);
    ~TPageView() override;

    const TPageDecl &Decl() const { return decl_; }
    TVyQuery &Query() { return query_; }
    TQueryTableModel *Model() const { return model_; }
    TDataGrid *Grid() const { return grid_; }
    TFilterBox *Filter(const QString &Name) const;
    const std::vector<TFilterBox *> &Filters() const { return filters_; }
    QPushButton *ResearchButton() const { return research_; }
    QWidget *FilterGroup() const { return filterGroup_; }
    int DetailCount() const { return int(details_.size()); }
    TQueryTableModel *DetailModel(int Index) const;
    TDataGrid *DetailGrid(int Index) const;

    // Refills the list filters from their item queries; raises
    // EVyDatabaseError (the lists keep what they got).
    void FillFilters();
    // Closes the query and its details (the model is empty).
    void Close();
    // Sets the parameters (the declared sources, then the filters) and
    // opens the query; its details follow the current row. Raises
    // EVyDatabaseError (the page is then empty).
    void Open(const QString &River, const QString &FirstKey, const QString &SecondKey);
    // The parameter values Open would use, in the query's order.
    QList<QPair<QString, QString>> ParamValues(const QString &River, const QString &FirstKey,
                                               const QString &SecondKey) const;

    // The values of the parameters declared with TParamSource::Window
    // (criteria the window keeps itself), by parameter name.
    std::function<QString(const QString &Name)> WindowParam;
    // "재조회" was pressed.
    std::function<void()> OnResearch;
    // A detail query failed while following the current row.
    std::function<void(const QString &)> OnDetailError;

private:
    struct Detail;
    QWidget *EditsFor(TQueryTableModel *Model, const std::vector<TEditDecl> &Edits,
                      QWidget *Parent);

    TPageDecl decl_;
    TDModule *data_;
    TVyQuery query_;
    TQueryTableModel *model_ = nullptr;
    TDataGrid *grid_ = nullptr;
    std::vector<std::unique_ptr<Detail>> details_;
    std::vector<TFilterBox *> filters_;
    QWidget *filterGroup_ = nullptr;
    QPushButton *research_ = nullptr;
};
