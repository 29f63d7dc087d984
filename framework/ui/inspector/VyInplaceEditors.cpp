/*
 * Gives the inspector's in-place editors their shared key and focus handling, and each widget kind
 * its own Commit. TVyInplaceEditor installs a TVyInplaceKeyFilter on its widget. The filter turns
 * navigation keys into codes by the editor's key map and offers each code to OnEditorKey: consent
 * commits, clears Entered and hides the editor, while a refusal beeps and keeps it open. Losing
 * focus for a reason other than a popup or another window asks the same with code 0. Each editor
 * commits as its value changes, except for changes made while Loading is set. The grid boxes
 * commit only on a user choice.
 */
#include "framework/ui/inspector/VyInplaceEditors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include <cmath>

#include "framework/ui/inspector/VyBaseProperty.h"

namespace {
constexpr double kDegToRad = 0.017453292519943295769;

// The code of a navigation key, 0 when the key is not mapped.
int KeyCode(const QKeyEvent &e, TVyInplaceEditor::TKeyMap map, bool listOpen)
{
    const bool text = map == TVyInplaceEditor::kmText;
    switch (e.key()) {
    case Qt::Key_Left: return text ? 0 : 1;
    case Qt::Key_Right: return text ? 0 : 2;
    case Qt::Key_Up: return listOpen ? 0 : 3;
    case Qt::Key_Down: return listOpen ? 0 : 4;
    case Qt::Key_Tab: return 5;
    case Qt::Key_Backtab: return 6;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 7;
    case Qt::Key_Escape: return 8;
    case Qt::Key_PageUp: return 9;
    case Qt::Key_PageDown: return 10;
    case Qt::Key_Home: return text ? 0 : 11;
    case Qt::Key_End: return text ? 0 : 12;
    default: return 0;
    }
}
}  // namespace

// Takes the editor's key-down, focus-in and focus-out events.
class TVyInplaceKeyFilter : public QObject {
public:
    explicit TVyInplaceKeyFilter(TVyInplaceEditor *editor) : editor_(editor) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            const int code = KeyCode(*key, editor_->keyMap_, editor_->ListOpen());
            // Unmapped keys go on to the widget untouched.
            if (code == 0) return false;
            // A mapped key is claimed at the shortcut stage so no application shortcut takes it,
            // and it then arrives as a key press.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();  // the key comes to the editor as a key press
                return true;
            }
            bool allow = true;
            if (editor_->OnEditorKey) editor_->OnEditorKey(watched, code, allow);
            // Commit runs before hiding so the last value reaches the row. Clearing Entered first
            // keeps the focus-out caused by hiding from committing a second time.
            if (allow) {
                editor_->Commit();
                editor_->Entered = false;
                if (code == 8) QApplication::beep();
                editor_->HideEditor();
            } else {
                // A refused key is still swallowed, so the editor stays open with its value.
                QApplication::beep();
            }
            return true;
        }
        // Entered marks that the editor really held the focus; only then does a later focus loss
        // commit.
        case QEvent::FocusIn: editor_->Entered = true; break;
        case QEvent::FocusOut: {
            const auto *focus = static_cast<QFocusEvent *>(event);
            // A drop-down list, the colour grid or another window (a dialog
            // of the row's button) takes the focus for a while.
            if (focus->reason() == Qt::PopupFocusReason ||
                focus->reason() == Qt::ActiveWindowFocusReason || !editor_->Entered ||
                !editor_->self_->isVisible())
                break;
            // Code 0 asks OnEditorKey whether the row may be left by focus loss.
            bool allow = true;
            if (editor_->OnEditorKey) editor_->OnEditorKey(watched, 0, allow);
            if (allow) {
                editor_->Commit();
                editor_->Entered = false;
                // Unlike HideEditor, this does not move the focus to the inspector, because the
                // focus is already going elsewhere.
                editor_->self_->hide();
            } else {
                QApplication::beep();
                // A refused leave pulls the focus back into the editor.
                editor_->self_->setFocus();
            }
            break;
        }
        default: break;
        }
        return false;
    }

private:
    TVyInplaceEditor *editor_;
};

TVyInplaceEditor::TVyInplaceEditor(QWidget *self, TKeyMap keyMap)
    : self_(self), keyMap_(keyMap), filter_(new TVyInplaceKeyFilter(this))
{
    // Parented to the widget, the filter is destroyed with it; the editor starts hidden.
    filter_->setParent(self);
    self->installEventFilter(filter_);
    self->hide();
}

TVyInplaceEditor::~TVyInplaceEditor()
{
    // The widget outlives this part: its last events must not reach it.
    self_->removeEventFilter(filter_);
}

void TVyInplaceEditor::HideEditor()
{
    Entered = false;
    self_->hide();
    // The focus returns to the parent widget, so keyboard navigation continues there.
    if (QWidget *inspector = self_->parentWidget()) inspector->setFocus();
}

// ---------------------------------------------------------------- combo

TInplaceComboBox::TInplaceComboBox(QWidget *parent)
    : TVyFlatComboBox(parent), TVyInplaceEditor(this, kmDropDown)
{
    SetDropDownCount(5);
    SetShowBorder(false);
    // currentIndexChanged also fires when the index is set from code, so the Loading guard keeps
    // load-time changes from committing.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!Loading) Commit();
    });
}

void TInplaceComboBox::Commit()
{
    // Integer rows take the item index. Text rows take the text only when an item is selected, so
    // an index of -1 writes nothing.
    if (!Row) return;
    if (Row->ValueType == pvtInteger)
        Row->SetValueInteger(currentIndex());
    else if (currentIndex() >= 0)
        Row->SetValueString(currentText());
}

// ---------------------------------------------------------------- text

TInplaceEdit::TInplaceEdit(QWidget *parent) : QLineEdit(parent), TVyInplaceEditor(this, kmText)
{
    setFrame(false);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &) {
        if (!Loading) Commit();
    });
}

void TInplaceEdit::Commit()
{
    if (!Row) return;
    Row->ValueString = text();
    Row->Changed();
}

// ---------------------------------------------------------------- number

TInplaceNumEd::TInplaceNumEd(QWidget *parent) : TVyNumEd(parent), TVyInplaceEditor(this, kmAll)
{
    BorderStyle = ebsNone;
    WidthPad = -2;
    TabOnEnterKey = false;
}

void TInplaceNumEd::Change()
{
    // The base handling runs first, then the value is committed unless it is being loaded.
    TVyNumEd::Change();
    if (!Loading) Commit();
}

void TInplaceNumEd::Commit()
{
    if (!Row) return;
    // Angles are entered in degrees and stored in radians: 90 becomes about 1.5708. Integer rows
    // round half away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (Row->ValueType == pvtFloat)
        Row->ValueFloat = IsAngle ? NumericValue() * kDegToRad : NumericValue();
    else
        Row->ValueInteger = int32_t(std::lround(NumericValue()));
    Row->Changed();
}

// ---------------------------------------------------------------- style boxes

TInplaceSymbolsBox::TInplaceSymbolsBox(QWidget *parent)
    : TVySymbolsGridBox(parent), TVyInplaceEditor(this, kmDropDown)
{
    SetDropDownCount(5);
    SetColor(0xF0F0F0);
    // activated fires only on a user choice, so setting the index while loading does not commit
    // and no Loading check is needed.
    connect(this, &QComboBox::activated, this, [this](int) { Commit(); });
}

void TInplaceSymbolsBox::Commit()
{
    // An unchanged choice returns early, so Changed fires only when the row's value really
    // differs.
    if (!Row || currentIndex() == Row->ValueInteger) return;
    Row->ValueInteger = currentIndex();
    Row->Changed();
}

TInplaceBlocksBox::TInplaceBlocksBox(QWidget *parent)
    : TVyBlocksGridBox(parent), TVyInplaceEditor(this, kmDropDown)
{
    SetDropDownCount(5);
    connect(this, &QComboBox::activated, this, [this](int) { Commit(); });
}

void TInplaceBlocksBox::Commit()
{
    // Blocks rows hold the chosen item's text, not its index; with no selection nothing is
    // written.
    if (!Row || currentIndex() < 0 || currentText() == Row->ValueString) return;
    Row->ValueString = currentText();
    Row->Changed();
}

TInplaceColorBox::TInplaceColorBox(QWidget *parent)
    : TVyColorBox(parent), TVyInplaceEditor(this, kmDropDown)
{
    SetShowSystemColors(true);
    SetNoneColorText(QStringLiteral("Transparent"));
    SetCustomText(QStringLiteral("&More Colors..."));
    Transparent = false;
    Flat = true;
    // Accepts focus by both tab and click, which lets FocusIn set Entered.
    setFocusPolicy(Qt::StrongFocus);
    // This box commits through its own OnChange callback, not through a combo signal, and the
    // callback is guarded by Loading.
    OnChange = [this](QObject *) {
        if (!Loading) Commit();
    };
}

void TInplaceColorBox::Commit()
{
    if (!Row || SelectionColor() == Row->ValueInteger) return;
    Row->ValueInteger = SelectionColor();
    Row->Changed();
}

TInplaceBrushStyleBox::TInplaceBrushStyleBox(QWidget *parent)
    : TVyBrushPatternGridBox(parent), TVyInplaceEditor(this, kmDropDown)
{
    SetDropDownCount(5);
    connect(this, &QComboBox::activated, this, [this](int) { Commit(); });
}

void TInplaceBrushStyleBox::Commit()
{
    if (!Row || currentIndex() < 0 || currentIndex() == Row->ValueInteger) return;
    Row->ValueInteger = currentIndex();
    Row->Changed();
}

TInplaceLinetypeBox::TInplaceLinetypeBox(QWidget *parent)
    : TVyLineTypeGridBox(parent), TVyInplaceEditor(this, kmDropDown)
{
    SetDropDownCount(5);
    connect(this, &QComboBox::activated, this, [this](int) { Commit(); });
}

void TInplaceLinetypeBox::Commit()
{
    // Both the comparison and the stored value use GetLineType, not the list index.
    if (!Row || currentIndex() < 0 || GetLineType() == Row->ValueInteger) return;
    Row->ValueInteger = GetLineType();
    Row->Changed();
}

// ---------------------------------------------------------------- date-time

TInplaceDateTimePicker::TInplaceDateTimePicker(QWidget *parent)
    : QDateTimeEdit(parent), TVyInplaceEditor(this, kmAll)
{
    setFrame(false);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &) {
        if (!Loading) Commit();
    });
}

double TInplaceDateTimePicker::ToDays(const QDateTime &value)
{
    // Example: 1900-01-01 12:00 lies two and a half days after the base, so ToDays gives 2.5.
    // FromDays(2.5) gives that time back, rounded to the nearest millisecond.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return double(base.msecsTo(value)) / 86400000.0;
}

QDateTime TInplaceDateTimePicker::FromDays(double days)
{
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return base.addMSecs(qint64(std::llround(days * 86400000.0)));
}

void TInplaceDateTimePicker::Commit()
{
    if (!Row) return;
    const double days = ToDays(dateTime());
    // An unchanged value returns without calling SetValueDateTime.
    if (days == Row->ValueDateTime) return;
    Row->SetValueDateTime(days);
}
