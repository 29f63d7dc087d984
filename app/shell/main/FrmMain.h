// TfrmMain: the program's one main window. It holds the map view
// (VyDrawBox1), the hidden command line (VyCmdLine1), the map component
// (VyGIS1), the status bar (panels: map coordinates, view scale, messages),
// the menus, the tool bars "파일" and "지도제어", the map's pop-up menu and
// two dock areas on the left where the layer panel and the overview panel
// go as tabs. It opens river maps (OpenMap), runs the map commands, saves
// map images and asks before closing.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class TVyBaseLayer;
class TVyCmdLine;
class TVyDrawBox;
class TVyGIS;
class TVyLayersOptions;
class TMapPickService;

inline constexpr const char *SMainCaption = "하천관리시스템";
inline constexpr const char *SMapFileMissing = "지도 환경 파일이 없습니다.";
inline constexpr const char *SMapDataMissing = "지도의 데이터 파일이 없습니다.";
inline constexpr const char *SMapLoading = "지도 로딩중";

class TfrmMain : public QMainWindow {
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // ---- components other windows reach
    TVyDrawBox *VyDrawBox1 = nullptr;
    TVyCmdLine *VyCmdLine1 = nullptr;
    TVyGIS *VyGIS1 = nullptr;
    // Codes (R_STREAM) and display names of the open map's rivers, index i
    // of one matching index i of the other.
    QStringList RiverCodes;
    QStringList RiverNames;
    // The open map's layer options (made at the first opening).
    std::unique_ptr<TVyLayersOptions> LayersOptions;

    // ---- operations
    // Opens the map document at Path with its database "<name>.mdb"; every
    // failure is told in a box and leaves the open map as it was. A close
    // of the window asked while the map opens (from a box's event loop)
    // is taken up once the opening has ended, with its questions.
    void OpenMap(const QString &Path);
    // Places a work window over the map.
    void PlaceOverMap(QWidget *Form);
    void SaveMapImage();
    void PreviewMap();
    void PrintMap();

    // The status bar's panels (0 coordinates, 1 scale, 2 messages).
    QLabel *StatusPanel(int Index) const;
    void SetMessagePanel(const QString &Text);

    QMenu *RecentMenu() const { return recentMenu_; }
    QMenu *MapPopupMenu() const { return pmnuMap_; }
    // The menu or tool-bar action of an object name ("actZoomIn", ...).
    QAction *ActionNamed(const QString &Name) const;
    QToolBar *MapToolBar() const { return mapToolBar_; }
    QToolBar *FileToolBar() const { return fileToolBar_; }
    // The search and analysis button panel inside the map view (captions
    // "검 색" and "분 석"); invisible in the delivered layout.
    QWidget *SearchPanel() const { return searchPanel_; }

    // The two docks on the left (tabbed, layer panel first); their panels
    // are set with SetPanel.
    QDockWidget *LayerControlDock() const { return layerDock_; }
    QDockWidget *IndexDock() const { return indexDock_; }
    void SetPanel(QDockWidget *Dock, QWidget *Panel);

    // Hooks of the panels (each runs only when set).
    std::function<void()> OnAttachIndexPanel;   // every opening: overview follows the view
    std::function<void()> OnRefreshLayerPanel;  // every opening: rebuilt, zone class file
    std::function<void()> OnMainZoomChange;     // the overview repaints

    // The picks of the work windows on the main map: the action-change
    // handler finishes them and the selection handler routes selections
    // by map mode through it.
    TMapPickService &Pick() const { return *pick_; }
    // Runs the paper-layout window on the main view (print: true for
    // printing, false for the preview); preview and print are disabled
    // while it is not set.
    std::function<void(bool print)> RunPaperLayout;
    void SetPaperLayoutRunner(std::function<void(bool)> Runner);

    // Asks before closing (the exit window); tests may replace it.
    std::function<bool()> ConfirmClose;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();        // FrmMainMenus.cpp
    void BuildToolBars();     // FrmMainMenus.cpp
    void BuildPopupMenu();    // FrmMainMenus.cpp
    void BuildSearchPanel();  // FrmMainMenus.cpp
    void BuildMapActions();   // FrmMainMap.cpp
    // The work-window table's entries of the menu at that caption path
    // ("정보검색|정보검색"), in table order.
    void AddWorkEntries(QMenu *menu, const QString &path);
    void FormShow();
    void FormClose();
    void OpenCommand();
    void MapCommand(const QString &hint, const std::function<void()> &effect);
    void RunCommand(const QString &name, int mapMode);
    void MouseMove2D(double wx, double wy);
    void MapWheel(int delta, const QPoint &at);
    void AfterSelect(TVyBaseLayer *layer, int recno);
    void ActionChange();
    void MapClick(double wx, double wy);
    void ToggleReshape(bool checked);
    void SyncReshapeMark();
    void SaveDockLayout();

    QLabel *panels_[3] = {};
    QMenu *fileMenu_ = nullptr;
    QMenu *recentMenu_ = nullptr;
    QMenu *pmnuMap_ = nullptr;
    QToolBar *fileToolBar_ = nullptr;
    QToolBar *mapToolBar_ = nullptr;
    QWidget *searchPanel_ = nullptr;
    QDockWidget *layerDock_ = nullptr;
    QDockWidget *indexDock_ = nullptr;
    QAction *actPreview_ = nullptr;
    QAction *actPrint_ = nullptr;
    QAction *actReshape_ = nullptr;
    QAction *actInsertVertex_ = nullptr;
    QAction *actDeleteVertex_ = nullptr;
    QTimer *dockSaveTimer_ = nullptr;
    std::unique_ptr<TMapPickService> pick_;  // the layout is written once a resize settles
    // The action stack when the right button went down (the pop-up opens
    // only when the click ended no action).
    int rightPressStack_ = 0;
    const void *rightPressAction_ = nullptr;
    bool shown_ = false;
    bool closing_ = false;
    // A map is being opened (OpenMap may wait in a box's event loop); a
    // close asked meanwhile waits for the opening to end.
    bool opening_ = false;
    bool closeWaiting_ = false;
};

// The main window (set while one exists).
TfrmMain *MainForm();
