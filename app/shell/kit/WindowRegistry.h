// The work-window table: one row per work window the menus, tool buttons
// and hand-overs open. A row gives the window's name (its object name), the
// menu entries and the tool button that open it, and the status text an
// entry writes; the main window builds its entries from the rows and
// enables an entry only while a factory is registered under the row's
// name. The rows of the delivered menus are declared here; a window file
// registers its factory when it is linked into the program:
//
//     USTRAVI_REGISTER_WINDOW("frmOB2_1", [](TWorkContext &c) { return new TfrmOB2_1(c); });
//
// A window outside the delivered menus registers a whole row instead
// (USTRAVI_REGISTER_WINDOW_ENTRY). Window files must be linked whole (the
// CMake targets of the shell and the registers are object libraries or
// linked whole-archive; see app/shell/README.md), or their registrars are
// dropped by the linker.
//
// Opening a name shows the open window of that name when there is one
// (compared without regard to case), else the factory makes one; either
// way the row's status text is written and the window shown modeless
// (a modal row's dialog runs modally and is freed when it ends). Windows
// free themselves when closed, so the next use makes a new one.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;
struct TWorkContext;

using TWindowFactory = std::function<QWidget *(TWorkContext &)>;

struct TWindowEntry {
    QString Name;
    // Menu entries, each the captions from the menu bar down to the item
    // joined by "|" ("정보검색|정보검색|제방검색"; captions may hold "/");
    // "@지도|..." is the map's pop-up menu.
    QStringList Menus;
    QString Shortcut;  // of the first menu entry
    // Caption and object name of the button on the map tool bar; none when empty.
    QString ToolButton;
    QString ToolButtonName;
    // The button in the map view's search and analysis panel: the panel's
    // caption and the button's, joined by "|" ("검 색|하천자원검색"); none
    // when empty.
    QString PanelButton;
    QString StatusText;
    bool Hidden = false;          // the menu entries are invisible
    bool Modal = false;           // a dialog run modally
    bool NeedsSelection = false;  // nothing opens while the main view selects nothing
    bool WaitCursor = false;      // the hourglass while the window is made
    // The factory runs a command (a pick on the map, say) and makes no
    // window; the command writes its own status text.
    bool Command = false;
    TWindowFactory Factory;  // none: the entry is disabled
};

// Every row, delivered menu order first, then rows registered whole.
const std::vector<TWindowEntry> &WindowTable();
// The row of a name (compared without regard to case), or none.
const TWindowEntry *FindWindowEntry(const QString &Name);

// Sets (or with an empty factory removes) the factory of a declared row;
// false when no row has that name.
bool RegisterWindow(const QString &Name, TWindowFactory Factory);
// Adds a row, or replaces the row of that name.
void RegisterWindow(TWindowEntry Entry);
bool WindowRegistered(const QString &Name);
// The names of the rows that have a factory.
QStringList RegisteredWindows();

// Opens the window of a name through the program's context (WorkContext())
// or the given one; none when it has no factory or the factory made none,
// and for a modal row (its dialog has run and is freed on return).
QWidget *OpenWindow(const QString &Name);
QWidget *OpenWindow(const QString &Name, TWorkContext &Context);

// Closes the work windows that belong to a map before the map or its
// database closes: every window the host owns (its tool windows:
// registered windows and the windows they open) and every window of the
// table, the hidden ones included (a window waiting hidden for a pick on
// the map, a window that only hides when its user closes it). Docked
// panels, tool bars and menus stay. False when a window refused to close
// (it asked its user, who kept it).
bool CloseWorkWindows(QWidget *Host);
// True while CloseWorkWindows closes the windows: a window that only hides
// when its user closes it closes for good then.
bool ClosingWorkWindows();

// Registers at static initialisation (see the macros below).
struct TWindowRegistrar {
    TWindowRegistrar(const char *Name, TWindowFactory Factory);
    explicit TWindowRegistrar(TWindowEntry Entry);
};

#define USTRAVI_WINDOW_CAT2(a, b) a##b
#define USTRAVI_WINDOW_CAT(a, b) USTRAVI_WINDOW_CAT2(a, b)
// Registers a factory under a declared row's name.
#define USTRAVI_REGISTER_WINDOW(Name, ...)                                                         \
    namespace {                                                                                    \
    const TWindowRegistrar USTRAVI_WINDOW_CAT(windowRegistrar_, __LINE__){Name, __VA_ARGS__};      \
    }
// Registers a whole row (a TWindowEntry expression with its factory,
// e.g. a function that fills one).
#define USTRAVI_REGISTER_WINDOW_ENTRY(...)                                                         \
    namespace {                                                                                    \
    const TWindowRegistrar USTRAVI_WINDOW_CAT(windowRegistrar_, __LINE__){__VA_ARGS__};            \
    }
