// What the register and search windows share: a stay-on-top tool window
// over the map that reaches the program only through the work context, the
// river combo ("전체" first, then the open map's rivers), finding a row's map
// object through the locate hook, the grid wheel hook while the window
// lives, and on close: every query closed and the map selection cleared.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

#include "app/shell/kit/PageDecl.h"
#include "app/shell/kit/WorkContext.h"

class QComboBox;
class QToolButton;
class QHBoxLayout;

using TLocateHook = std::function<bool(const TLocateRequest &)>;
using TPrintHook = std::function<void(const TPrintRequest &)>;

// The program's locate: finds the object through the context's map links,
// zooms to it, blinks or selects it and makes its layer visible; false when
// nothing was found (or the map links are not there).
bool LocateThroughContext(TWorkContext &Context, const TLocateRequest &Request);

// Moves a tool window over the context's map view, below the main
// window's tool bars (nothing without a host and a view).
void PlaceOverMap(TWorkContext &Context, QWidget &Window);

class TWorkWindowBase : public QWidget {
public:
    TWorkWindowBase(TWorkContext &Context, const QString &Name, const QString &Caption,
                    QWidget *Parent);
    ~TWorkWindowBase() override;

    TWorkContext &Context() const { return context_; }
    QComboBox *RiverCombo() const { return river_; }
    // The river codes behind the combo's items (after "전체").
    const QStringList &RiverCodes() const { return riverCodes_; }
    // "%" for "전체", else the code of the chosen river.
    QString ComboRiver() const;
    // Refills the river combo from the data module's river list.
    void FillRivers();

    // Finding a row's map object (default: LocateThroughContext).
    TLocateHook Locate;
    // Finds the model's row with the declaration; shows its NotFound message
    // and returns the window to its normal size when nothing is found.
    bool LocateRow(const TQueryTableModel &Model, int Row, const TLocateDecl &Decl);
    // The request LocateRow sends for a row.
    static TLocateRequest LocateRequestFor(const TQueryTableModel &Model, int Row,
                                           const TLocateDecl &Decl);

    // A tool button of the bottom strip (hint and text), taking no focus.
    QToolButton *AddToolButton(const QString &Name, const QString &Hint);
    // The close button at the strip's far end (tool buttons added later
    // stand before it); it closes the window.
    QToolButton *AddCloseButton(const QString &Name, const QString &Hint);

protected:
    // Closes every query of the window.
    virtual void CloseQueries() = 0;
    void closeEvent(QCloseEvent *Event) override;
    void PlaceOverMap();
    // Makes the window (and the named other windows) stay on top or not.
    void SetStayOnTop(bool OnTop, const QStringList &Others = {});
    void ReportError(const QString &Text) const;

    // The window's pick on the main map (TPickService): starting one ends
    // any other pick; it ends when the window closes or is freed. Nothing
    // without the context's pick service. The request's Ended is the
    // window's PickEnded.
    void StartPick(TPickRequest Request);
    void EndPick() { pick_.reset(); }
    bool PickActive() const { return pick_ && pick_->Active(); }
    // The window's pick was ended by another pick, a map command of the main
    // window or the main window's map going: a window that hid or minimised
    // itself to wait for the pick shows itself again.
    virtual void PickEnded();

    QHBoxLayout *ToolStrip() const { return tools_; }
    QHBoxLayout *TopStrip() const { return topLayout_; }
    // The window's middle part (pages or the search's criteria and grid).
    void SetBody(QWidget *Body);

private:
    TWorkContext &context_;
    QComboBox *river_ = nullptr;
    QStringList riverCodes_;
    QHBoxLayout *topLayout_ = nullptr;
    QHBoxLayout *tools_ = nullptr;
    int trailing_ = 0;
    bool closed_ = false;
    TPickHandle pick_;
};
