// TAddTextAction ("TEXT", "TTBANNER", "TTCALLOUTTEXT", "TTBULLETLEADER"):
// TrueType texts composed in the text editor window, placed one after
// another where the user clicks. Callouts and bullet leaders ask for their
// pivot point before each location.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyTextEditorLink;
class TVyTrueTypeText;

class TAddTextAction : public TVyAction {
public:
    // Takes the editor window (opened by OpenTextEditor).
    TAddTextAction(TVyCmdLine *cmdLine, uint8_t mode, std::unique_ptr<TVyTextEditorLink> editor);
    ~TAddTextAction() override;

    uint8_t Mode() const { return mode_; }
    bool PivotPending() const { return pivotPending_; }
    TVyTrueTypeText *Text() const { return text_.get(); }

private:
    // True (and the action finished) when the editor window was closed.
    bool EditorGone();
    void Rebuild();
    void Refresh();
    // The editor's settings changed (the pending text is built anew where
    // it was) or its window closed (the command ends).
    void EditorChanged();

    uint8_t mode_ = 0;
    std::unique_ptr<TVyTextEditorLink> editor_;
    std::unique_ptr<TVyTrueTypeText> text_;
    bool pivotPending_ = false;
    bool shown_ = false;
};
