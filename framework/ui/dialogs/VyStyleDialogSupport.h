// The start-and-apply pattern the style dialogs share. A dialog edits the
// selection of a draw box: the selection (TVySelection) whose DrawBox gives
// the transform and repainting. It starts from the style of the one
// selected entity, else from the preferences' default, and on OK copies
// only the attributes the user changed: into every selected entity that
// has the edited kind of tool (written back to its layer), or into the
// default when the draw box has no selection layer.
#pragma once

#include <QDialog>
#include <QPushButton>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;
class TVyEntity;
class TVyGrapher;
class TVySelection;

// The entity of the first selected record of the first selection layer when
// exactly one record is selected; none otherwise.
std::unique_ptr<TVyEntity> LoadSingleSelected(TVySelection &selection);

// Reads every selected record; when Apply answers true the entity is
// written back to its record. Answers how many were written.
int ApplyToSelected(TVySelection &selection, TVyGrapher &grapher,
                    const std::function<bool(TVyEntity &entity)> &apply);

// Texts of every kind: they carry pen and brush tools of their own but are
// not lines or areas, so the line and brush styles leave them alone.
bool IsTextEntity(const TVyEntity &entity);

// A label with a mnemonic placed at (x, y) for Buddy.
QLabel *AddLabel(QWidget *parent, const QString &text, int x, int y, QWidget *buddy = nullptr);

// Base of the style dialogs: a fixed dialog centred on the screen with OK
// and Cancel; OK runs Apply and closes with Accepted, Cancel closes with
// Rejected and changes nothing. Every handler catches at its boundary and
// shows the error in a box captioned "Error".
class TVyStyleDialog : public QDialog {
public:
    explicit TVyStyleDialog(QWidget *parent, const QString &caption, int width, int height);

    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // Runs Start on the selection and shows the dialog modally; answers the
    // modal result.
    int Enter(TVySelection &selection);
    // Fills the working tool and the controls (what Enter does before
    // showing).
    void Start(TVySelection &selection);

protected:
    virtual void DoStart() = 0;
    virtual void Apply() = 0;
    TVySelection &Selection() { return *selection_; }
    // The draw box's transform (a private one without a draw box).
    TVyGrapher &DrawBoxGrapher();
    // Runs Body; an exception shows its message.
    void Guard(const std::function<void()> &body);
    // True while Start fills the controls: change events set no flag.
    bool starting_ = false;

private:
    void OKClick();

    TVySelection *selection_ = nullptr;
    std::unique_ptr<TVyGrapher> ownGrapher_;
};
