/*
 * Implements the command line widget: a prompt label and an edit serving views that share one GIS.
 * Each view gets a hook that sends its mouse, key and paint events to the Route methods, which
 * pass them to the current action (the top of the stack, or the default action when the stack is
 * empty). Every handler runs inside GuardedRoute, which clears the stack if anything throws, and
 * the action is popped afterwards if it set Finished. Alive flags detect an action freed inside
 * its own handler. Commands from the edit or the program go through ExecuteCommand: shortcuts, the
 * disabled list, the before hook, the command table, the unknown-command hook and finally the
 * script language. The widget also owns AccuSnap and AccuDraw, wires each to read the other, and
 * combines both in GetSnappedPoint.
 */
#include "framework/view/cmdline/VyCmdLine.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <cmath>
#include <exception>

#include "framework/languages/script/ScrLexer.h"
#include "framework/languages/script/ScrRun.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLineHook.h"
#include "framework/view/cmdline/VyCmdLineScript.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/snapping/VyAccuSnap.h"

namespace {

// A function-local static creates the factory on first use; while it is empty, SetDefaultAction
// falls back to a plain TVyAction.
TVyDefaultActionFactory &Factory()
{
    static TVyDefaultActionFactory factory;
    return factory;
}

bool IsValidPoint(const TVyPoint &p)
{
    // The check is an exact comparison with the InvalidPoint sentinel, so any other coordinates
    // count as a point.
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

bool SamePoint(const TVyPoint &a, const TVyPoint &b)
{
    return a.X == b.X && a.Y == b.Y;
}

// Return and keypad Enter both map to '\r' and Escape maps to 0x1B. Any other key gives the first
// character of its text, or the null character for keys with no text, such as the arrows.
QChar KeyCharOf(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(u'\r');
    case Qt::Key_Escape: return QChar(0x1B);
    default: break;
    }
    return event.text().isEmpty() ? QChar() : event.text().at(0);
}

}  // namespace

void SetDefaultActionFactory(TVyDefaultActionFactory factory)
{
    // Only default actions created after this call use the new factory.
    Factory() = std::move(factory);
}

// ---------------------------------------------------------------------------
// The edit

TVyCmdLineEdit::TVyCmdLineEdit(TVyCmdLine *cmdLine) : QLineEdit(cmdLine), cmdLine_(cmdLine)
{
    setFrame(false);
}

bool TVyCmdLineEdit::HandleKey(QChar &key, bool fromView)
{
    TVyBaseDrawBox *view = cmdLine_->ActiveDrawBox();
    if (!view) return false;
    auto focusView = [&] {
        // The view takes the focus back only when it is visible and accepts focus.
        if (view->isVisible() && view->focusPolicy() != Qt::NoFocus) view->setFocus();
    };
    if (key == QChar(u'\r')) {
        key = QChar();
        TVyAction *action = cmdLine_->CurrentAction();
        // An empty Enter while the action waits for a point types the last clicked point with 15
        // significant digits. For example, (12.5, -3) becomes "12.5,-3".
        if (text().isEmpty() && action->WaitingForPoint && IsValidPoint(cmdLine_->LastClickedPoint))
            setText(QString::number(cmdLine_->LastClickedPoint.X, 'g', 15) + QLatin1Char(',') +
                    QString::number(cmdLine_->LastClickedPoint.Y, 'g', 15));
        const QString typed = text();
        clear();
        // The edit is cleared before the command runs, so a command that sets the input text is
        // not overwritten.
        cmdLine_->ExecuteCommand(typed, action->ActionID, cmdLine_->IsBusy(), true);
        focusView();
        return true;
    }
    if (key == QChar(0x1B)) {
        key = QChar();
        clear();
        focusView();
        return true;
    }
    // Printable keys typed in a view go into the edit. The check skips space, control characters
    // and 0x7F, and it skips keys when the edit already has the focus.
    if (fromView && !hasFocus() && key.unicode() > 32 && key.unicode() != 0x7F) {
        if (isVisible() && isEnabled() && cmdLine_->isVisible() && cmdLine_->isEnabled())
            setFocus();
        setText(text() + key);
        // The caret moves past the appended character so that typing continues in order.
        end(false);
        key = QChar();
        return true;
    }
    return false;
}

void TVyCmdLineEdit::keyPressEvent(QKeyEvent *event)
{
    QChar key = KeyCharOf(*event);
    // Only Enter and Esc are handled here, and every other key goes to QLineEdit's normal editing.
    if (key == QChar(u'\r') || key == QChar(0x1B)) {
        try {
            HandleKey(key, false);
        } catch (const std::exception &e) {
            // The failure of a command or of the action's handler ends
            // here: the stack was cleared on the way.
            ShowErrorBox(e);
        }
        // A consumed key is accepted and never reaches QLineEdit.
        if (key.isNull()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The command line

TVyCmdLine::TVyCmdLine(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    label_ = new QLabel(QString::fromLatin1(SCommandPrompt), this);
    edit_ = new TVyCmdLineEdit(this);
    layout->addWidget(label_);
    layout->addWidget(edit_, 1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    setFixedHeight(24);
    ApplyBorder();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        focusWatch_ = connect(app, &QApplication::focusChanged, this,
                              [this](QWidget *old, QWidget *now) { FocusChanged(old, now); });
    // The guide snap distance is an eighth of an inch in pixels; for example, 96 dpi gives 12.
    GuideSnapDistanceX = logicalDpiX() / 8;
    GuideSnapDistanceY = logicalDpiY() / 8;
    accuSnap_ = std::make_unique<TVyAccuSnap>(this);
    accuDraw_ = std::make_unique<TVyAccuDraw>(this);
    // What each drawing aid reads of the other.
    accuSnap_->AccuDraw.Origin = [this] { return accuDraw_ ? accuDraw_->Origin() : InvalidPoint; };
    // Each lambda checks the other pointer, so it still answers with a default while that aid is
    // unset.
    accuSnap_->AccuDraw.SnapColor = [this] {
        return uint32_t(accuDraw_ ? accuDraw_->SnapColor : 0);
    };
    accuSnap_->AccuDraw.Width = [this] { return accuDraw_ ? accuDraw_->Width : 80; };
    accuDraw_->AccuSnapHasSnap = [this] { return accuSnap_ && accuSnap_->HasSnap(); };
    accuDraw_->IsAccuSnapPoint = [this](const TVyPoint &s) {
        return accuSnap_ && accuSnap_->HasSnap() &&
               (SamePoint(s, accuSnap_->SnapPoint()) || SamePoint(s, accuSnap_->TrackPoint()));
    };
    // A null argument makes a default action, so default_ always exists and CurrentAction never
    // returns null.
    SetDefaultAction(nullptr);
}

TVyCmdLine::~TVyCmdLine()
{
    // The flag makes Clear return before touching the label, edit or views, and it stops HookGone
    // from clearing again.
    destroying_ = true;
    // The edit going away moves the focus; nobody is told any more.
    disconnect(focusWatch_);
    // The stacked actions are freed first, with the tracker and after-command notices, while the
    // views are still registered.
    Clear();
    for (TVyDrawBoxItem &item : drawBoxes_.items_) {
        if (!item.DrawBox) continue;
        // Only hooks created by this command line are detached, and a view hooked by another
        // command line keeps its hook.
        if (auto *hook = dynamic_cast<TVyCmdLineHook *>(item.DrawBox->Action());
            hook && hook->CmdLine() == this) {
            hook->Detach();
            item.DrawBox->SetAction(nullptr);
        }
    }
    drawBoxes_.items_.clear();
    // The default action goes last, after the views can no longer route events to it.
    default_.reset();
}

// ---- the served views

void TVyCmdLine::AddDrawBox(TVyBaseDrawBox *view)
{
    // A null view or a view already served is ignored.
    if (!view || ItemOf(view)) return;
    for (const TVyDrawBoxItem &item : drawBoxes_.items_)
        if (item.DrawBox) {
            // Only the first live item is compared, because every registered view already shares
            // its GIS. A view on another GIS throws before it gets a hook.
            if (item.DrawBox->GIS() != view->GIS()) throw EVyError(SSameGISInCollection);
            break;
        }
    // The view owns the hook it is given.
    view->SetAction(std::make_unique<TVyCmdLineHook>(this, view));
    drawBoxes_.items_.push_back({view, false});
}

void TVyCmdLine::RemoveDrawBox(TVyBaseDrawBox *view)
{
    TVyDrawBoxItem *item = ItemOf(view);
    if (!item) return;
    if (auto *hook = dynamic_cast<TVyCmdLineHook *>(view->Action());
        hook && hook->CmdLine() == this) {
        hook->Detach();
        view->SetAction(nullptr);
    }
    HookGone(view);
}

void TVyCmdLine::HookGone(TVyBaseDrawBox *view)
{
    for (auto it = drawBoxes_.items_.begin(); it != drawBoxes_.items_.end(); ++it)
        if (it->DrawBox == view || it->DrawBox.isNull()) {
            drawBoxes_.items_.erase(it);
            break;
        }
    // Losing the last view frees every stacked action, since no view is left to route them events.
    if (drawBoxes_.items_.empty() && !destroying_) Clear();
}

TVyBaseDrawBox *TVyCmdLine::DrawBox(int i) const
{
    return i >= 0 && i < int(drawBoxes_.items_.size()) ? drawBoxes_.items_[size_t(i)].DrawBox.data()
                                                       : nullptr;
}

TVyDrawBoxItem *TVyCmdLine::ItemOf(TVyBaseDrawBox *view)
{
    for (TVyDrawBoxItem &item : drawBoxes_.items_)
        if (item.DrawBox == view) return &item;
    return nullptr;
}

TVyDrawBoxItem *TVyCmdLine::CurrentItem()
{
    // The marked item comes first. Otherwise the first live item is marked and used, and with no
    // live view the result is null.
    for (TVyDrawBoxItem &item : drawBoxes_.items_)
        if (item.Current && item.DrawBox) return &item;
    for (TVyDrawBoxItem &item : drawBoxes_.items_)
        if (item.DrawBox) {
            item.Current = true;
            return &item;
        }
    return nullptr;
}

TVyBaseDrawBox *TVyCmdLine::ActiveDrawBox()
{
    TVyDrawBoxItem *item = CurrentItem();
    return item ? item->DrawBox.data() : nullptr;
}

void TVyCmdLine::SetCurrentDrawBox(TVyBaseDrawBox *view)
{
    TVyDrawBoxItem *item = ItemOf(view);
    if (!item || item->Current) return;
    TVyAction *action = CurrentAction();
    // The snap, compass and cursor are hidden on the old view before the mark moves to the new
    // view.
    accuSnap_->HideSnap();
    if (CurrentItem()) accuDraw_->SetShowing(false);
    action->EraseCursor();
    for (TVyDrawBoxItem &other : drawBoxes_.items_) other.Current = false;
    item->Current = true;
    // The global mouse position is taken relative to the view's client area before it is converted
    // to world units.
    const QPoint local = view->mapFromGlobal(QCursor::pos()) - view->ClientRect().topLeft();
    action->SetCursorPosition(view->ToWorld(local.x(), local.y()));
    action->DrawCursor(view);
    // The compass shows on the new view only when the current action allows AccuDraw.
    accuDraw_->SetShowing(action->CanDoAccuDraw);
}

// ---- commands

bool TVyCmdLine::IsCommandDisabled(const QString &name) const
{
    if (name.isEmpty()) return false;
    for (const QString &d : DisabledCommands)
        if (d.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TVyCmdLine::DoCommand(const QString &cmd, const QString &actionID)
{
    ExecuteCommand(cmd, actionID, false, false);
}

void TVyCmdLine::ShowError(const QString &message)
{
    ShowErrorBox(message);
}

void TVyCmdLine::ExecuteCommand(const QString &cmd, const QString &actionID, bool passToAction,
                                bool fromEdit)
{
    TVyBaseDrawBox *view = ActiveDrawBox();
    // A command cannot run without an active view, and the error is thrown to the caller.
    if (!view) throw EVyError(SNoActiveView);
    // An empty command repeats the last command pushed.
    QString text = cmd.isEmpty() ? LastCommand : cmd;
    if (text.isEmpty()) return;
    TVyBaseGIS *map = view->GIS();
    // Commands need at least one layer in the active view's map.
    if (!map || !map->Layers() || map->Layers()->Count() == 0) {
        ShowError(QString::fromLatin1(SNeedOneLayer));
        return;
    }
    QString errorMessage = QString::fromLatin1(SUnknownCommand);
    try {
        // With passToAction set and an action running, the text becomes that action's input
        // instead of a command.
        if (passToAction && IsBusy()) {
            ActionDoCommand(text, fromEdit);
            return;
        }
        for (const QString &line : ShortCuts) {
            const int eq = line.indexOf(QLatin1Char('='));
            // ShortCuts lines read "name=value", and the first line whose name matches wins. For
            // example, "Z=ZOOM" turns "z" into "ZOOM", while "Z=" leaves the text unchanged.
            if (eq < 0 || line.left(eq).compare(text, Qt::CaseInsensitive) != 0) continue;
            if (const QString value = line.mid(eq + 1); !value.isEmpty()) text = value;
            break;
        }
        // A disabled command becomes empty text, which the hooks still see but which never reaches
        // the command table or the script.
        if (IsCommandDisabled(text)) text.clear();
        if (OnBeforeCommand) {
            bool accept = true;
            OnBeforeCommand(this, text, actionID, errorMessage, accept);
            // The hook may refuse the command and replace the message, and an empty message
            // refuses it silently.
            if (!accept) {
                if (!errorMessage.isEmpty()) ShowError(errorMessage);
                return;
            }
        }
        if (OnShortCut) {
            OnShortCut(this, text);
            // A handler renaming the command cannot reach a disabled one.
            if (IsCommandDisabled(text)) text.clear();
        }
        // Command table names are matched in upper case.
        if (!text.isEmpty() && ExecuteTableCommand(*this, text.toUpper(), actionID)) return;
        bool processed = false;
        if (OnUnknownCommand) OnUnknownCommand(this, text, actionID, processed);
        // Only what the user typed runs as a script; a name passed by the
        // program (which may come from data) never does.
        if (!processed && fromEdit && !text.isEmpty()) {
            TVyCmdLineScrContext context(view, nullptr, nullptr);
            const TVyScrRunResult run = RunScript(text, &context, true);
            // The script ran without error, so the text counts as processed.
            processed = run.code == 0;
            // Esc stopped the script: that is the message, not an unknown
            // command.
            if (!processed && run.message == QLatin1String(SScriptCanceled)) {
                ShowError(run.message);
                return;
            }
        }
        // The message is the unknown-command text unless OnBeforeCommand replaced it.
        if (!processed) ShowError(errorMessage);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        // Any failure is shown and the whole stack is cleared.
        Clear();
    }
}

void TVyCmdLine::ActionDoCommand(const QString &text, bool fromEdit)
{
    TVyAction *action = CurrentAction();
    const std::shared_ptr<const bool> alive = action->AliveFlag();
    GuardedRoute([&] {
        if (fromEdit) {
            action->ParseInput(text);
        } else if (!text.isEmpty()) {
            action->InputKind = ikText;
            action->InputString = text;
        }
        // Parsing may have fed points that freed the action, and then nothing more is touched.
        if (!*alive) return;
        // Only recognized input reaches the action's handler; otherwise the prompt is reset.
        if (action->InputKind != ikNothing && action->OnActionDoCommand) {
            action->OnActionDoCommand(this);
            if (*alive) PopIfFinished(action);
        } else {
            action->SetCaption(QString());
        }
    });
}

// ---- the action stack

TVyAction *TVyCmdLine::CurrentAction() const
{
    return stack_.empty() ? default_.get() : stack_.back().get();
}

TVyAction *TVyCmdLine::StackAction(int Index) const
{
    if (Index < 0 || Index >= int(stack_.size())) return nullptr;
    return stack_[std::size_t(Index)].get();
}

QString TVyCmdLine::GetCurrentActionID() const
{
    return CurrentAction()->ActionID;
}

void TVyCmdLine::SetDefaultAction(std::unique_ptr<TVyAction> action)
{
    // The factory makes the default action, and the base TVyAction is used when no factory is set.
    if (!action) action = Factory() ? Factory()(this) : std::make_unique<TVyAction>(this);
    default_ = std::move(action);
    default_->CmdLine = this;
}

int TVyCmdLine::CursorOf(const TVyAction &action) const
{
    // The action's own cursor applies unless the full-view cross is in use and the action does not
    // ask for mdCursor, in which case the cursor is hidden.
    return action.MouseDrawElements.Contains(mdCursor) || !UseFullViewCursor ? action.Cursor
                                                                             : crHidden;
}

void TVyCmdLine::FreeAction(std::unique_ptr<TVyAction> action, bool ran)
{
    if (!action) return;
    // The tracker hears of the finish before OnAfterCommand runs and before the action is
    // destroyed.
    if (action->Tracker) action->Tracker->ActionFinished(*action);
    // The action reports its own command, not the last one pushed (a
    // stacked command pushed later would otherwise be reported twice).
    if (ran && OnAfterCommand && action.get() != default_.get())
        OnAfterCommand(this, action->Command, action->ActionID);
    // The destructor clears the alive flag and tells the tracker the action is freed.
    action.reset();
}

void TVyCmdLine::Push(std::unique_ptr<TVyAction> action, bool clearBefore, const QString &cmd,
                      const QString &actionID)
{
    if (!action) return;
    TVyBaseDrawBox *view = ActiveDrawBox();
    TVyAction *current = CurrentAction();
    // The push is refused when there is no view or the current action cannot be suspended. The new
    // action is freed without an after-command report, and the current cursor and prompt are
    // restored.
    if (!view || !current->CanBeSuspended) {
        FreeAction(std::move(action), false);
        if (view) SetCursorAll(CursorOf(*current));
        SetCaption(current->Caption);
        return;
    }
    accuDraw_->SetShowing(false);
    // An unset compass origin moves to the centre of the visible window. For example, a window
    // (0,0)-(100,50) gives an origin of (50,25).
    if (!IsValidPoint(accuDraw_->Origin())) {
        const TVyRect w = view->VisibleWindow();
        accuDraw_->SetOrigin({(w.X1 + w.X2) / 2, (w.Y1 + w.Y2) / 2}, 0);
    }
    // clearBefore frees every stacked action; otherwise the current action is suspended and
    // resumes when the new action pops.
    if (clearBefore)
        Clear();
    else
        current->SuspendOperation();
    action->CmdLine = this;
    // The hook may change the action's cursor before it is applied to all views.
    if (OnGetCursor) OnGetCursor(this, cmd, actionID, action->Cursor);
    SetCursorAll(CursorOf(*action));
    action->ActionID = actionID;
    action->Command = cmd;
    LastActionID = actionID;
    if (!cmd.isEmpty()) LastCommand = cmd;
    TVyAction *pushed = action.get();
    stack_.push_back(std::move(action));
    SetCaption(pushed->Caption);
    // The edit shows the new action's initial input text.
    edit_->setText(pushed->InputText);
    if (pushed->CanDoAccuDraw) {
        accuDraw_->ClearLocks();
        accuDraw_->SetShowing(true);
    }
    RefreshDrawBoxes();
    if (OnActionChange) OnActionChange(this);
}

void TVyCmdLine::Pop()
{
    // Pop throws without an active view, even when the stack is empty.
    if (!ActiveDrawBox()) throw EVyError(SNoActiveView);
    if (stack_.empty()) return;
    ResetAccuSnap();
    accuDraw_->SetShowing(false);
    std::unique_ptr<TVyAction> top = std::move(stack_.back());
    stack_.pop_back();
    // ran = true, so OnAfterCommand reports the popped action's own command.
    FreeAction(std::move(top), true);
    TVyAction *current = CurrentAction();
    SetCursorAll(CursorOf(*current));
    // The action below resumes: its prompt comes back and its continue handler redraws its rubber.
    current->ContinueOperation();
    if (accuSnap_->HasSnap() && !current->CanDoOsnap) accuSnap_->HideSnap();
    // With the stack empty, the edit and prompt are cleared and the label shows the command
    // prompt.
    if (stack_.empty()) {
        edit_->clear();
        SetCaption(QString());
    }
    accuDraw_->SetShowing(current->CanDoAccuDraw);
    RefreshDrawBoxes();
    if (OnActionChange) OnActionChange(this);
}

void TVyCmdLine::Clear()
{
    // The clearing_ flag stops a nested Clear, started while an action is being freed, from
    // walking the stack again.
    if (stack_.empty() || clearing_) return;
    clearing_ = true;
    // The scope guard resets the flag even when freeing an action throws.
    TVyScopeExit reset([this] { clearing_ = false; });
    accuDraw_->SetShowing(false);
    while (!stack_.empty()) {
        std::unique_ptr<TVyAction> top = std::move(stack_.back());
        stack_.pop_back();
        FreeAction(std::move(top), true);
    }
    // During destruction the widgets are not touched after the actions are freed.
    if (destroying_) return;
    ResetAccuSnap();
    SetCaption(QString());
    edit_->clear();
    SetCursorAll(default_ ? default_->Cursor : 0);
    RefreshDrawBoxes();
}

void TVyCmdLine::PopIfFinished(TVyAction *action)
{
    if (!action->Finished) return;
    // The default action is never popped; its Finished flag is reset so that it keeps running.
    if (action == default_.get()) {
        action->Finished = false;
        return;
    }
    if (!stack_.empty() && stack_.back().get() == action) {
        Pop();
        return;
    }
    // Finished below the top (a handler pushed another action): it leaves
    // the stack where it is.
    for (auto it = stack_.begin(); it != stack_.end(); ++it)
        if (it->get() == action) {
            // The finished action is taken out from under the newer action, which stays on top.
            std::unique_ptr<TVyAction> gone = std::move(*it);
            stack_.erase(it);
            FreeAction(std::move(gone), true);
            return;
        }
}

template <typename F> void TVyCmdLine::GuardedRoute(F &&f)
{
    // If anything throws, the stack is cleared and the exception is rethrown to the caller.
    try {
        f();
    } catch (...) {
        // The stack is cleared and the failure passes on to the caller.
        Clear();
        throw;
    }
}

// ---- prompt, status

void TVyCmdLine::SetCaption(const QString &text)
{
    // A blank prompt, including one of only spaces, shows the command prompt instead.
    label_->setText(text.trimmed().isEmpty() ? QString::fromLatin1(SCommandPrompt) : text);
}

QString TVyCmdLine::CaptionText() const
{
    return label_->text();
}

void TVyCmdLine::SetActionCaption(const QString &text)
{
    CurrentAction()->SetCaption(text);
}

void TVyCmdLine::StatusMessage(const QString &text)
{
    if (OnStatusMessage) OnStatusMessage(this, text);
}

// ---- fed input

void TVyCmdLine::SendPoint(const TVyPoint &p)
{
    // The previous flag is restored afterwards, so feeds can nest.
    const bool wasFeeding = feeding_;
    feeding_ = true;
    TVyScopeExit reset([this, wasFeeding] { feeding_ = wasFeeding; });
    // A fed point is a null-view move, down and up in that order, so each handler sees it as
    // CurrentPoint, and the down event also records it as the last point.
    DoMouseMove(this, nullptr, Qt::NoModifier, 0, 0, p.X, p.Y);
    DoMouseDown(this, nullptr, Qt::LeftButton, Qt::NoModifier, 0, 0, p.X, p.Y);
    DoMouseUp(this, nullptr, Qt::LeftButton, Qt::NoModifier, 0, 0, p.X, p.Y);
}

void TVyCmdLine::SendVector(const TVyVector &v)
{
    for (int i = 0; i < v.Count(); ++i) SendPoint(v[i]);
}

void TVyCmdLine::SendRelativePoint(double dx, double dy)
{
    const TVyPoint last = CurrentAction()->LastPoint;
    // Without a last point, relative and polar input is ignored.
    if (!IsValidPoint(last)) return;
    SendPoint({last.X + dx, last.Y + dy});
}

void TVyCmdLine::SendPolarPoint(double distance, double angleDegrees)
{
    const TVyPoint last = CurrentAction()->LastPoint;
    if (!IsValidPoint(last)) return;
    // The angle is counterclockwise from +X. For example, last point (10,0) with distance 5 and
    // angle 90 gives about (10,5).
    const double a = angleDegrees * M_PI / 180.0;
    SendPoint({last.X + distance * std::cos(a), last.Y + distance * std::sin(a)});
}

void TVyCmdLine::GetSnappedPoint(TVyPoint &p)
{
    TVyAccuDraw &compass = *accuDraw_;
    // The flag is reset on every call; the compass sets it again if it constrains this point.
    compass.Constrained = false;
    // A fed point (typed or sent by the program) is exact: only the
    // cursor goes through the compass.
    const bool constrain = compass.Showing() && !feeding_;
    // With both axes locked, the compass alone decides the point, and snaps are ignored.
    if (constrain && compass.XLocked && compass.YLocked) {
        compass.ConstrainPoint(p);
        return;
    }
    p = CurrentPoint;
    bool free = false;
    // AccuSnap's focused glyph, else its track point, else guidelines and
    // grid.
    if (accuSnap_->HasSnap() && accuSnap_->Glyph() == TVySnapGlyph::Focused) {
        p = accuSnap_->SnapPoint();
    } else if (accuSnap_->HasSnap() && IsValidPoint(accuSnap_->TrackPoint())) {
        p = accuSnap_->TrackPoint();
    } else {
        // Guides and grid act only when AccuSnap has nothing to offer, and the point is then
        // treated as free.
        SnapToGuidesAndGrid(CurrentPoint, p);
        free = true;
    }
    // Without the compass, or for a fed point, the snapped point is final.
    if (!constrain) return;
    // A point that a snap moved keeps its snap when the compass can project it onto a lock.
    if (!SamePoint(p, CurrentPoint) && compass.ProjectOntoLock(p)) return;
    // The compass constrains the cursor (its own switches decide what
    // applies): the locks and the same-distance snap also work with the
    // axis snap switched off.
    if (SamePoint(p, CurrentPoint) || free) compass.ConstrainPoint(p);
}

bool TVyCmdLine::IsSnapping()
{
    const TVyAccuDraw &compass = *accuDraw_;
    return SnapsToGuidesOrGrid() || accuSnap_->HasSnap() ||
           (compass.Showing() &&
            (compass.SnapToAxis || compass.SnapUnRotated || compass.XLocked || compass.YLocked));
}

void TVyCmdLine::ResetAccuSnap()
{
    TVyVertexRefList &refs = accuSnap_->VertexRefs();
    if (refs.Count() > 0) {
        refs.Draw(-1);
        refs.Clear();
    }
    accuSnap_->HideSnap();
    accuSnap_->EraseSnapEntities();
    accuSnap_->SetOverrideActive(false);
}

// ---- the views

void TVyCmdLine::SetCursorAll(int cursor)
{
    for (TVyDrawBoxItem &item : drawBoxes_.items_)
        if (item.DrawBox) item.DrawBox->setCursor(GISCursor(cursor));
}

void TVyCmdLine::DrawRubberEntity(TVyEntity *)
{
    // The entity is ignored, and every view is invalidated so that its paint handler draws the
    // rubber.
    RefreshDrawBoxes();
}

void TVyCmdLine::RefreshDrawBoxes()
{
    for (TVyDrawBoxItem &item : drawBoxes_.items_)
        if (item.DrawBox) item.DrawBox->update();
}

void TVyCmdLine::PaintDrawBoxes()
{
    for (TVyDrawBoxItem &item : drawBoxes_.items_)
        if (item.DrawBox) {
            // Each view waits for its pending paint before it is invalidated again.
            item.DrawBox->WaitForPaint();
            item.DrawBox->update();
        }
}

void TVyCmdLine::RepaintDrawBoxes()
{
    for (TVyDrawBoxItem &item : drawBoxes_.items_)
        if (item.DrawBox) item.DrawBox->Repaint();
}

void TVyCmdLine::RepaintDrawBoxesRect(const TVyRect &r)
{
    for (TVyDrawBoxItem &item : drawBoxes_.items_)
        if (item.DrawBox) item.DrawBox->RepaintRect(r);
}

// ---- the event routes

void TVyCmdLine::DoMouseDown(void *sender, TVyBaseDrawBox *view, Qt::MouseButton button,
                             Qt::KeyboardModifiers shift, int x, int y, double wx, double wy)
{
    // The clicked view becomes current before anything else, so the action's cursor and the
    // compass follow it.
    if (view) SetCurrentDrawBox(view);
    MouseIsDown = true;
    // Only the left button moves CurrentPoint.
    if (button == Qt::LeftButton) CurrentPoint = {wx, wy};
    if (view) {
        accuSnap_->KeyState = shift;
        accuSnap_->ClearSnap();
    }
    TVyAction *action = CurrentAction();
    const std::shared_ptr<const bool> alive = action->AliveFlag();
    // A click on a focused parallel snap goes to the compass, not to the
    // action (nor does it become the action's last point).
    if (view && button == Qt::LeftButton && SnapHandOverReady(osParallel)) {
        GuardedRoute([&] { HandOverParallel(*action); });
        if (view) accuSnap_->SetOverrideActive(false);
        return;
    }
    GuardedRoute([&] {
        action->EraseCursor();
        if (action->OnMouseDown) action->OnMouseDown(sender, button, shift, x, y, wx, wy);
        // The handler may have freed the action, and then its cursor is not touched.
        if (!*alive) return;
        action->DrawCursor();
        PopIfFinished(action);
        // A snap hand-over follows the click only while the action keeps running.
        if (*alive && !action->Finished && button == Qt::LeftButton) HandOverAfterClick(*action);
    });
    // The point goes to whichever action is current now; after a pop, that is the resumed action.
    if (button == Qt::LeftButton) {
        LastClickedPoint = {wx, wy};
        CurrentAction()->LastPoint = {wx, wy};
    }
    // A one-shot snap kind lasts for one click.
    if (view) accuSnap_->SetOverrideActive(false);
}

// ---- AccuSnap's hand-overs to AccuDraw

bool TVyCmdLine::SnapHandOverReady(TVyOSNAPSetting kind) const
{
    const TVyAccuSnap &snap = *accuSnap_;
    // A hand-over needs AccuSnap and AccuDraw enabled, a highlighted entity and a focused glyph of
    // the given snap kind.
    return snap.Enabled() && accuDraw_->Enabled && snap.EntityHilited &&
           snap.Glyph() == TVySnapGlyph::Focused && snap.CurrentOsnapSetting() == kind;
}

void TVyCmdLine::HandOverParallel(TVyAction &action)
{
    TVyAccuSnap &snap = *accuSnap_;
    // Without a previous point there is no segment to turn yet.
    if (!IsValidPoint(action.LastPoint)) {
        snap.ParallelPending = true;  // turned once the first point is in
        return;
    }
    // Suspending around the compass change hides and restores the action's cursor and rubber.
    action.SuspendOperation();
    accuDraw_->HandOverParallel(Angle2D(snap.RefSegStart, snap.RefSegEnd));
    action.ContinueOperation();
}

void TVyCmdLine::HandOverAfterClick(TVyAction &action)
{
    TVyAccuSnap &snap = *accuSnap_;
    // A parallel snap clicked before the first point turns the compass now that the first point
    // has been entered.
    if (snap.Enabled() && accuDraw_->Enabled && snap.ParallelPending) {
        action.SuspendOperation();
        accuDraw_->SetOrigin(accuDraw_->Origin(), Angle2D(snap.RefSegStart, snap.RefSegEnd));
        action.ContinueOperation();
    }
    // A pending parallel snap lasts for one click only.
    snap.ParallelPending = false;
    if (SnapHandOverReady(osPerpend)) {
        action.SuspendOperation();
        // The foot of the point entered (the snap point), not of the raw
        // click, so the next segment starts square at the entered point.
        accuDraw_->HandOverPerpendicular(
            PerpendPoint(snap.SnapPoint(), snap.RefSegStart, snap.RefSegEnd),
            Angle2D(snap.RefSegStart, snap.RefSegEnd));
        action.ContinueOperation();
    }
}

void TVyCmdLine::DoMouseMove(void *sender, TVyBaseDrawBox *view, Qt::KeyboardModifiers shift, int x,
                             int y, double wx, double wy)
{
    if (view) SetCurrentDrawBox(view);
    // While the button is up, the temporary drawings of the snap and the compass are cleared
    // before they are updated.
    if (!MouseIsDown) {
        accuSnap_->EraseSnapEntities();
        if (accuDraw_->Showing()) accuDraw_->EraseEntities();
    }
    CurrentPoint = {wx, wy};
    if (!view) {
        // A fed (typed) point lands where it was typed.
        accuSnap_->DropSnap();
    } else if (!MouseIsDown) {
        accuSnap_->KeyState = shift;
        GuardedRoute([&] {
            accuSnap_->UpdateSnap();
            accuSnap_->UpdateTracking();
        });
    }
    if (!MouseIsDown && accuDraw_->Showing()) {
        accuDraw_->UpdateEntities();
        accuDraw_->Changed();
    }
    TVyAction *action = CurrentAction();
    const std::shared_ptr<const bool> alive = action->AliveFlag();
    GuardedRoute([&] {
        action->EraseCursor();
        if (action->OnMouseMove) action->OnMouseMove(sender, shift, x, y, wx, wy);
        if (!*alive) return;
        // An action that finished on a move is popped and gets no cursor.
        if (action->Finished) {
            PopIfFinished(action);
            return;
        }
        action->SetCursorPosition({wx, wy});
        action->DrawCursor();
    });
}

void TVyCmdLine::DoMouseUp(void *sender, TVyBaseDrawBox *view, Qt::MouseButton button,
                           Qt::KeyboardModifiers shift, int x, int y, double wx, double wy)
{
    if (view) SetCurrentDrawBox(view);
    // MouseIsDown is cleared before the handler runs, so the next move updates snaps again.
    MouseIsDown = false;
    CurrentPoint = {wx, wy};
    TVyAction *action = CurrentAction();
    const std::shared_ptr<const bool> alive = action->AliveFlag();
    GuardedRoute([&] {
        if (action->OnMouseUp) action->OnMouseUp(sender, button, shift, x, y, wx, wy);
        if (*alive) PopIfFinished(action);
    });
}

void TVyCmdLine::RouteMouseDown(TVyBaseDrawBox *view, Qt::MouseButton button,
                                Qt::KeyboardModifiers shift, int x, int y, double wx, double wy)
{
    // The view is both the sender and the view; fed input passes null as the view instead.
    DoMouseDown(view, view, button, shift, x, y, wx, wy);
}

void TVyCmdLine::RouteMouseMove(TVyBaseDrawBox *view, Qt::KeyboardModifiers shift, int x, int y,
                                double wx, double wy)
{
    DoMouseMove(view, view, shift, x, y, wx, wy);
}

void TVyCmdLine::RouteMouseUp(TVyBaseDrawBox *view, Qt::MouseButton button,
                              Qt::KeyboardModifiers shift, int x, int y, double wx, double wy)
{
    DoMouseUp(view, view, button, shift, x, y, wx, wy);
}

void TVyCmdLine::RouteKeyDown(TVyBaseDrawBox *view, int &key, Qt::KeyboardModifiers shift)
{
    TVyAction *action = CurrentAction();
    const std::shared_ptr<const bool> alive = action->AliveFlag();
    GuardedRoute([&] {
        if (action->OnKeyDown) action->OnKeyDown(view, key, shift);
        if (*alive) PopIfFinished(action);
    });
}

void TVyCmdLine::RouteKeyUp(TVyBaseDrawBox *view, int &key, Qt::KeyboardModifiers shift)
{
    TVyAction *action = CurrentAction();
    const std::shared_ptr<const bool> alive = action->AliveFlag();
    GuardedRoute([&] {
        if (action->OnKeyUp) action->OnKeyUp(view, key, shift);
        if (*alive) PopIfFinished(action);
    });
}

void TVyCmdLine::RouteKeyPress(TVyBaseDrawBox *view, QChar &key)
{
    // Esc drops the current snap before the action sees it.
    if (key == QChar(0x1B)) accuSnap_->ClearSnap();
    TVyAction *action = CurrentAction();
    const std::shared_ptr<const bool> alive = action->AliveFlag();
    GuardedRoute([&] {
        // Keys reach the action only while the edit is empty; otherwise typing keeps going into
        // the edit.
        if (action->OnKeyPress && edit_->text().isEmpty()) {
            action->OnKeyPress(view, key);
            if (*alive) PopIfFinished(action);
        }
        // A key no action consumed types into the command line.
        if (!key.isNull()) edit_->HandleKey(key, true);
    });
}

void TVyCmdLine::RouteDblClick(TVyBaseDrawBox *view)
{
    TVyAction *action = CurrentAction();
    const std::shared_ptr<const bool> alive = action->AliveFlag();
    GuardedRoute([&] {
        if (action->OnDblClick) action->OnDblClick(view);
        if (*alive) PopIfFinished(action);
    });
}

void TVyCmdLine::RoutePaint(TVyBaseDrawBox *view, QPainter &canvas)
{
    TVyAction *action = CurrentAction();
    GuardedRoute([&] {
        accuDraw_->Paint(*view, canvas);
        if (action->OnPaint) action->OnPaint(view, canvas);
        // Only the current view paints the cursor elements, while the compass and the action's
        // rubber paint on every view.
        if (TVyDrawBoxItem *item = CurrentItem(); item && item->DrawBox == view)
            action->PaintCursor(*view, canvas);
    });
}

bool TVyCmdLine::RoutePaintLocked(TVyBaseDrawBox *view, QPainter &canvas)
{
    TVyAction *action = CurrentAction();
    // With no handler, the answer is false.
    return action->OnPaintLocked && action->OnPaintLocked(view, canvas);
}
