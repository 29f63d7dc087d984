// The windows that list the drawings or scanned pictures of one register
// row (BANK_DRAW, APPROVAL_DRAW): a stay-on-top window with a left panel
// holding the list (설명, 파일명) and the buttons "도면출력", "도면보기" and
// "종료", and the chosen file shown in the client area. "도면보기" (also on
// show and on a double click in the list) finds the row's file in the
// window's picture folder below the map's folder; the subclass loads and
// shows it.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "framework/storage/database/VyDatabase.h"

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class TDataGrid;
class TQueryTableModel;
struct TWorkContext;

class TDrawingListWindow : public QWidget {
public:
    // Sql: the list query (its parameters set by the opener before Open);
    // Folder: the picture folder below the map's folder; Extension of the
    // files (".DXF", ".JPG").
    TDrawingListWindow(TWorkContext &Context, const QString &Name, const QString &Caption,
                       const QString &Sql, const QString &Folder, const QString &Extension,
                       QWidget *Parent);
    ~TDrawingListWindow() override;

    TVyQuery &Query() { return query_; }
    TQueryTableModel *Model() const { return model_; }
    TDataGrid *Grid() const { return grid_; }
    QToolButton *ShowButton() const { return show_; }
    QToolButton *PrintButton() const { return print_; }
    QToolButton *CloseButton() const { return close_; }

    // Opens the list with the parameters set; raises EVyDatabaseError.
    void OpenList();
    // "도면보기": shows the selected row's file (with a message when there
    // is no map folder, when the file is missing or its name is refused).
    void ShowSelected();
    // Whether showing the window runs "도면보기" (default: no).
    void SetShowOnShow(bool On) { showOnShow_ = On; }
    // The file of the last successful "도면보기", empty when none.
    const QString &ShownFile() const { return shownFile_; }

protected:
    // Loads and shows the file; false when it could not be shown (the
    // subclass has said why).
    virtual bool ShowFile(const QString &Path) = 0;
    // Prints what is shown ("도면출력").
    virtual void PrintShown() = 0;
    // The client area beside the list.
    void SetClient(QWidget *Client);
    // A tool button of the left panel's strip above the buttons.
    QToolButton *AddViewButton(const QString &Name, const QString &Text, const QString &Hint = {});
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    TWorkContext &Context() const { return context_; }

private:
    TWorkContext &context_;
    QString folder_, extension_;
    TVyQuery query_;
    TQueryTableModel *model_ = nullptr;
    TDataGrid *grid_ = nullptr;
    QHBoxLayout *body_ = nullptr;
    QWidget *viewButtons_ = nullptr;
    QToolButton *print_ = nullptr;
    QToolButton *show_ = nullptr;
    QToolButton *close_ = nullptr;
    QString shownFile_;
    bool showOnShow_ = false;
};
