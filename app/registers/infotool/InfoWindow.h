// The information windows of the info tool: a small stay-on-top window
// over the map showing one row of the map database in read-only boxes.
// Each window is declared as data (its query, the boxes' labels and
// fields, the code look-ups) and opened with the clicked object's keys;
// the dispatch reuses an open window of the same name.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/shell/kit/GridColumn.h"

class QGridLayout;
class TQueryTableModel;
class TVyQuery;
struct TWorkContext;

struct TInfoBox {
    QString Label;
    QString Field;           // a field of the query or a look-up field
    bool Multiline = false;  // a several-line box
    bool Wide = false;       // spans the whole row
};

struct TInfoDecl {
    QString Name;     // the form name, e.g. "frmInfoStv12"
    QString Caption;  // "하천제방조회"
    QString Sql;      // Jet SQL with two or three parameters
    std::vector<TLookUpField> LookUps;
    std::vector<TInfoBox> Boxes;
};

class TInfoWindow : public QWidget {
public:
    TInfoWindow(TWorkContext &Context, const TInfoDecl &Decl);
    ~TInfoWindow() override;

    // Opens the query with the keys (two or three, by the query's
    // parameters); true when it holds a row, which the boxes then show.
    // A failing query has told the user "테이블 조회 Error".
    bool OpenWithKeys(const QStringList &Keys);
    TQueryTableModel *Model() const { return model_; }
    // The text a box shows (by its field), for the window's own buttons.
    QString Shown(const QString &Field) const;

protected:
    void closeEvent(QCloseEvent *Event) override;
    TWorkContext &Context() const { return context_; }
    // The layout below the boxes, for a window's buttons.
    QGridLayout *Grid() const { return grid_; }

private:
    TWorkContext &context_;
    std::unique_ptr<TVyQuery> query_;
    TQueryTableModel *model_ = nullptr;
    QGridLayout *grid_ = nullptr;
};
