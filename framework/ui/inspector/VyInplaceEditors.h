// The in-place editors of the property inspector: one of each kind per
// inspector, hidden until a row is clicked. Each keeps the row it edits and
// writes the value into it while the user edits (Commit); closing an
// editor commits once more and there is no cancel. Navigation keys are
// mapped to codes and offered to OnEditorKey, which may refuse them.
//
// Key codes: 0 focus loss, 1 Left, 2 Right, 3 Up, 4 Down, 5 Tab,
// 6 Shift+Tab, 7 Enter, 8 Esc, 9 PgUp, 10 PgDn, 11 Home, 12 End.
#pragma once

#include <QDateTimeEdit>
#include <QLineEdit>

#include <functional>

#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyFlatComboBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/styles/VyStyleGridBoxes.h"

class TVyBaseProperty;
class TVyInplaceKeyFilter;

using TVyEditorKeyEvent = std::function<void(QObject *sender, int code, bool &allow)>;

class TVyInplaceEditor {
public:
    // Left/Right and Home/End go to the widget itself in a text edit.
    enum TKeyMap { kmAll, kmText, kmDropDown };

    TVyInplaceEditor(QWidget *self, TKeyMap keyMap);
    virtual ~TVyInplaceEditor();
    TVyInplaceEditor(const TVyInplaceEditor &) = delete;
    TVyInplaceEditor &operator=(const TVyInplaceEditor &) = delete;

    // Writes the editor's value into the row.
    virtual void Commit() = 0;
    // Entered := false, hidden, the inspector focused.
    void HideEditor();
    QWidget *Widget() const { return self_; }

    TVyBaseProperty *Row = nullptr;
    bool Entered = false;
    TVyEditorKeyEvent OnEditorKey;
    // While the value is loaded, change events do not commit.
    bool Loading = false;

protected:
    // A drop-down list (or colour grid) is open: Up and Down stay with it.
    virtual bool ListOpen() const { return false; }

private:
    friend class TVyInplaceKeyFilter;
    QWidget *self_;
    TKeyMap keyMap_;
    TVyInplaceKeyFilter *filter_;
};

class TInplaceComboBox : public TVyFlatComboBox, public TVyInplaceEditor {
public:
    explicit TInplaceComboBox(QWidget *parent);
    // Integer rows: the item index; text rows: the selected item's text.
    void Commit() override;

protected:
    bool ListOpen() const override { return DroppedDown(); }
};

class TInplaceEdit : public QLineEdit, public TVyInplaceEditor {
public:
    explicit TInplaceEdit(QWidget *parent);
    // The text, then Changed always.
    void Commit() override;
};

class TInplaceNumEd : public TVyNumEd, public TVyInplaceEditor {
public:
    explicit TInplaceNumEd(QWidget *parent);
    // Float rows the value (angle rows converted to radians), integer rows
    // the value rounded; then Changed always.
    void Commit() override;
    bool IsAngle = false;

protected:
    void Change() override;
};

class TInplaceSymbolsBox : public TVySymbolsGridBox, public TVyInplaceEditor {
public:
    explicit TInplaceSymbolsBox(QWidget *parent);
    void Commit() override;

protected:
    bool ListOpen() const override { return DroppedDown(); }
};

class TInplaceBlocksBox : public TVyBlocksGridBox, public TVyInplaceEditor {
public:
    explicit TInplaceBlocksBox(QWidget *parent);
    void Commit() override;

protected:
    bool ListOpen() const override { return DroppedDown(); }
};

class TInplaceColorBox : public TVyColorBox, public TVyInplaceEditor {
public:
    explicit TInplaceColorBox(QWidget *parent);
    void Commit() override;

protected:
    bool ListOpen() const override { return DroppedDown(); }
};

class TInplaceBrushStyleBox : public TVyBrushPatternGridBox, public TVyInplaceEditor {
public:
    explicit TInplaceBrushStyleBox(QWidget *parent);
    void Commit() override;

protected:
    bool ListOpen() const override { return DroppedDown(); }
};

class TInplaceLinetypeBox : public TVyLineTypeGridBox, public TVyInplaceEditor {
public:
    explicit TInplaceLinetypeBox(QWidget *parent);
    void Commit() override;

protected:
    bool ListOpen() const override { return DroppedDown(); }
};

class TInplaceDateTimePicker : public QDateTimeEdit, public TVyInplaceEditor {
public:
    explicit TInplaceDateTimePicker(QWidget *parent);
    void Commit() override;
    // Days since 1899-12-30 (the fraction the time of day).
    static double ToDays(const QDateTime &value);
    static QDateTime FromDays(double days);
};
