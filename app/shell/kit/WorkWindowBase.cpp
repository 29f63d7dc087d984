/*
 * Base of the work windows. It is a stay-on-top tool window placed over the map, with a river
 * combo in the top row, a body that subclasses insert, and a row of tool buttons. Table rows are
 * turned into locate requests and sent through the context's map links, with a notice when nothing
 * is found. Picks on the map go through the context's pick service, and the window shows itself
 * again when its pick is ended from outside. The first close event drops queries, the pick, the
 * map selection and the wheel hook.
 */
#include "app/shell/kit/WorkWindowBase.h"

#include "app/shell/maplinks/MapLinks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/common/GridWheelHook.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/core/VyErrors.h"
#include "framework/view/views/VyDrawBox.h"

bool LocateThroughContext(TWorkContext &Context, const TLocateRequest &Request)
{
    TMapLinks *links = Context.Links;
    if (!links) return false;
    // Missing list entries become empty strings, so a short Fields or Values list is padded rather
    // than indexed out of range.
    const auto key = [](const QStringList &List, int I) {
        return I < List.size() ? List[I] : QString();
    };
    const QStringList &f = Request.Fields;
    const QStringList &v = Request.Values;
    switch (Request.Method) {
    case TLocateMethod::FlashEntityByKeys:
        return links->FlashEntityByKeys(Request.Layer, key(f, 0), key(f, 1), key(f, 2), key(v, 0),
                                        key(v, 1), key(v, 2));
    case TLocateMethod::SelectByThreeKeys:
        return links->SelectByThreeKeys(Request.Layer, key(f, 0), key(f, 1), key(f, 2), key(v, 0),
                                        key(v, 1), key(v, 2));
    case TLocateMethod::FlashEntityByTwoKeys:
        return links->FlashEntityByTwoKeys(Request.Layer, key(f, 0), key(f, 1), key(v, 0),
                                           key(v, 1));
    case TLocateMethod::SelectByTwoKeys:
        return links->SelectByTwoKeys(Request.Layer, key(f, 0), key(f, 1), key(v, 0), key(v, 1));
    case TLocateMethod::LocateLot:
        // LocateLot reads only the first five values and ignores the field names.
        return links->LocateLot(Request.Layer, key(v, 0), key(v, 1), key(v, 2), key(v, 3),
                                key(v, 4));
    }
    // Reached only when Method holds a value outside the enumerators.
    return false;
}

TWorkWindowBase::TWorkWindowBase(TWorkContext &Context, const QString &Name, const QString &Caption,
                                 QWidget *Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      context_(Context)
{
    setObjectName(Name);
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The default locate route goes through the context's map links.
    Locate = [this](const TLocateRequest &r) { return LocateThroughContext(context_, r); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    topLayout_ = new QHBoxLayout;
    topLayout_->addWidget(new QLabel(QStringLiteral("하천선택"), this));
    river_ = new QComboBox(this);
    river_->setObjectName(QStringLiteral("cmbRiverName"));
    river_->setMinimumWidth(140);
    topLayout_->addWidget(river_);
    // The layout holds the river row at index 0 and the tool row at index 1; SetBody inserts
    // between them.
    layout->addLayout(topLayout_);
    tools_ = new QHBoxLayout;
    tools_->setSpacing(2);
    layout->addLayout(tools_);

    PlaceOverMap();
    InstallGridWheelHook(this);
}

// The hook is also removed here, for a window destroyed without ever getting a close event.
TWorkWindowBase::~TWorkWindowBase()
{
    RemoveGridWheelHook(this);
}

void TWorkWindowBase::SetBody(QWidget *Body)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // The body takes index 1 with stretch 1, so it sits above the tool row and takes the spare
    // height. A second call inserts above the first body.
    layout->insertWidget(1, Body, 1);
}

void TWorkWindowBase::FillRivers()
{
    QStringList names;
    riverCodes_.clear();
    // With no connection, or after a load error, the combo is still refilled, with whatever names
    // were loaded, possibly none.
    if (context_.Data && context_.Data->dBase.Connected()) {
        try {
            context_.Data->LoadRiverLists(riverCodes_, names);
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
        }
    }
    // Signals are blocked so that refilling does not fire river-change handlers.
    const QSignalBlocker block(river_);
    FillRiverNameCombo(objectName(), *river_, names);
}

QString TWorkWindowBase::ComboRiver() const
{
    const int at = river_->currentIndex();
    // A combo that holds one more item than there are codes has an all-rivers entry first. For
    // example, with codes [A, B] and three items, index 0 gives "%" and index 2 gives B. Any index
    // with no code, including -1, also gives "%".
    const bool hasAll = river_->count() > riverCodes_.size();
    if (hasAll && at <= 0) return QStringLiteral("%");
    const int code = hasAll ? at - 1 : at;
    return code >= 0 && code < riverCodes_.size() ? riverCodes_[code] : QStringLiteral("%");
}

TLocateRequest TWorkWindowBase::LocateRequestFor(const TQueryTableModel &Model, int Row,
                                                 const TLocateDecl &Decl)
{
    TLocateRequest r;
    r.Layer = Decl.LayerOf ? Decl.LayerOf(Model, Row) : Decl.Layer;
    r.Method = Decl.Method;
    r.Fields = Decl.KeyFields;
    // Values line up with Fields by index. Each comes from FixedKeys when the field is fixed,
    // otherwise from the model column that RowFieldOf maps the field to, or the column of the same
    // name.
    for (const QString &f : Decl.KeyFields)
        r.Values << (Decl.FixedKeys.contains(f)
                         ? Decl.FixedKeys.value(f)
                         : Model.StoredValue(Row, Decl.RowFieldOf.value(f, f)).toString());
    return r;
}

bool TWorkWindowBase::LocateRow(const TQueryTableModel &Model, int Row, const TLocateDecl &Decl)
{
    bool found = false;
    // A negative row, or a window with no Locate, counts as not found. A thrown error is reported
    // instead and skips the not-found notice.
    if (Row >= 0 && Locate) {
        try {
            found = Locate(LocateRequestFor(Model, Row, Decl));
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
            return false;
        }
    }
    if (!found) {
        ShowWindowInfo(&context_, Decl.NotFound);
        showNormal();
    }
    return found;
}

QToolButton *TWorkWindowBase::AddToolButton(const QString &Name, const QString &Hint)
{
    auto *b = new QToolButton(this);
    b->setObjectName(Name);
    b->setToolTip(Hint);
    b->setText(Hint.trimmed());
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Inserted before the trailing items, the stretch and the close button, so buttons added later
    // still go to the left of the close button. For example, with [A, stretch, Close] the count is
    // 3 and trailing_ is 2, so the new button lands at index 1.
    tools_->insertWidget(tools_->count() - trailing_, b);
    return b;
}

QToolButton *TWorkWindowBase::AddCloseButton(const QString &Name, const QString &Hint)
{
    QToolButton *b = AddToolButton(Name, Hint);
    tools_->addStretch(1);
    tools_->removeWidget(b);
    tools_->addWidget(b);
    // Counts the stretch and the close button at the end of the row.
    trailing_ = 2;
    connect(b, &QToolButton::clicked, this, &QWidget::close);
    return b;
}

void TWorkWindowBase::closeEvent(QCloseEvent *Event)
{
    // closed_ makes the cleanup run only once, even when more close events follow.
    if (!closed_) {
        closed_ = true;
        CloseQueries();
        EndPick();
        if (context_.View) context_.View->Selection().ClearAndRepaint();
        RemoveGridWheelHook(this);
    }
    QWidget::closeEvent(Event);
}

void TWorkWindowBase::StartPick(TPickRequest Request)
{
    // Any previous pick is ended through its own handle first, so it is not told Ended. With no
    // pick service, the window keeps no pick.
    pick_.reset();
    if (!context_.Pick) return;
    QPointer<TWorkWindowBase> self(this);
    // Replaces any Ended the caller set. The guarded pointer turns the callback into a no-op once
    // the window is freed.
    Request.Ended = [self] {
        if (self) self->PickEnded();
    };
    pick_ = context_.Pick->Start(std::move(Request));
}

void TWorkWindowBase::PickEnded()
{
    // Only a window that is hidden or minimized, and not closed, is shown and raised again.
    if (closed_ || (isVisible() && !isMinimized())) return;
    showNormal();
    raise();
}

void PlaceOverMap(TWorkContext &Context, QWidget &Window)
{
    if (!Context.Host || !Context.View) return;
    const QPoint view = Context.View->mapTo(Context.Host, QPoint(0, 0));
    // Places the window 5 right and 45 down of the view's top-left corner in screen terms, using
    // the host's position. For example, with the host at (100,50) and the view at (0,60) in the
    // host, the window goes to (105,155).
    Window.move(Context.Host->x() + view.x() + 5, Context.Host->y() + view.y() + 45);
}

void TWorkWindowBase::PlaceOverMap()
{
    ::PlaceOverMap(context_, *this);
}

void TWorkWindowBase::SetStayOnTop(bool OnTop, const QStringList &Others)
{
    QList<QWidget *> windows{this};
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && Others.contains(w->objectName())) windows << w;
    for (QWidget *w : windows) {
        const bool visible = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, OnTop);
        // Only windows that were visible are shown again, so hidden ones stay hidden.
        if (visible) w->show();  // changing the flags hides a window
    }
}

void TWorkWindowBase::ReportError(const QString &Text) const
{
    ShowWindowError(&context_, Text);
}
