// What the drawing viewers share: a stay-on-top window with a panel on the
// left (the tool buttons, the river combo, the list of drawings from the
// map database and the list's buttons) and the drawing area filling the
// rest. "도면보기" (or a double click on the list) opens the current row's
// drawing below the map's folder; "도면출력" prints it; "레이어제어" shows
// the layer dialog; the list's wheel zooms the drawing while the grid
// wheel hook moves the list.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "app/shell/kit/GridColumn.h"
#include "app/shell/kit/PageDecl.h"
#include "framework/storage/database/VyDatabase.h"

class QComboBox;
class QPrinter;
class QToolButton;
class QVBoxLayout;
class TDataGrid;
class TDrawingView;
class TfrmDxfImport;
class TQueryTableModel;
struct TWorkContext;

struct TDrawingViewerDecl {
    QString Name;     // e.g. "frmBK6_2"
    QString Caption;  // e.g. "횡단도 조회"
    QSize Size;       // client size
    QString Folder;   // below the map's folder, stored form: "CadData\횡단도"
    QString GridName;
    QString Sql;  // Jet SQL with :VR_STREAM (and the viewer's own parameters)
    std::vector<TGridColumn> Columns;
    QString NotSearched = QStringLiteral("구조물을 먼저 검색하세요!");
    QString NoServer = QStringLiteral("서버명이 지정되지 않았습니다.!");
    QString Missing = QStringLiteral("도면이 없거나 서버 연결에 문제가 있습니다.!");
    bool LocationButton = false;  // "위치검색"
};

class TDrawingViewer : public QWidget {
public:
    TDrawingViewer(TWorkContext &Context, TDrawingViewerDecl Decl);
    ~TDrawingViewer() override;

    TWorkContext &Context() const { return context_; }
    TDrawingView *View() const { return view_; }
    TDataGrid *Grid() const { return grid_; }
    TQueryTableModel *Model() const { return model_; }
    QComboBox *RiverCombo() const { return river_; }
    // The layer dialog once "레이어제어" made it.
    TfrmDxfImport *LayerDialog() const { return layers_; }
    // "%" for "전체" and for no chosen item, else the chosen river's code.
    QString ComboRiver() const;
    const QStringList &RiverCodes() const { return riverCodes_; }
    // Chooses the combo item of that text without listing; -1 when the
    // combo has none.
    int ChooseRiverByName(const QString &RiverName);

    // "도면보기": opens the current row's drawing; false when nothing was
    // loaded (the user has been told why, or the row names no file).
    bool spbSrcClick();
    // "도면출력".
    void spbBookClick();
    // Runs the print dialog (default: Qt's print dialog over this window);
    // false when cancelled.
    std::function<bool(QPrinter &)> RunPrintDialog;
    // Finding a row's map object (default: through the context's map links).
    std::function<bool(const TLocateRequest &)> Locate;

    // Lists the drawings again (the viewer's listing).
    virtual void List() = 0;

protected:
    // Loads the drawing of a FILENAME (the steps after the list's checks;
    // AfterLoad is left to the caller).
    bool LoadDrawing(const QString &FileName);
    // After a successful load by "도면보기".
    virtual void AfterLoad() {}
    // "위치검색".
    virtual void spbLocationClick() {}
    // Re-opens the list query with its parameters set by the caller.
    void OpenList();
    TVyQuery &Query() { return query_; }
    // The left panel's layout (tool buttons first; the combo, the list and
    // the button bar follow); viewers insert their own controls.
    QVBoxLayout *Panel() const { return panel_; }
    QToolButton *AddBarButton(const QString &Name, const QString &Hint);
    void Info(const QString &Text) const;
    void Error(const QString &Text) const;
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // Runs an action of a button or an event and shows a failure.
    void Guarded(const std::function<void()> &Action);

private:
    void BuildTools();
    void FillRivers();
    void ShowLayerDialog();

    TWorkContext &context_;
    TDrawingViewerDecl decl_;
    TVyQuery query_;
    TQueryTableModel *model_ = nullptr;
    TDataGrid *grid_ = nullptr;
    TDrawingView *view_ = nullptr;
    QComboBox *river_ = nullptr;
    QStringList riverCodes_;
    QVBoxLayout *panel_ = nullptr;
    QWidget *bar_ = nullptr;
    TfrmDxfImport *layers_ = nullptr;
    bool closed_ = false;
};
