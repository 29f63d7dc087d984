// How the text creation actions get their texts. The dialogs that compose
// them (the vector text parameters, the TrueType text editor window) live
// in the user interface area, which installs them here; without them the
// texts are asked for through the dialogs interface (InputQuery), so a
// test or a program without those windows still answers.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/model/core/VyTypes.h"

class TVyBaseDrawBox;
class TVyTrueTypeText;

// The fields of the "Vectorial Text parameters" dialog.
struct TVyVectorialTextInput {
    bool Justified = true;  // off: alignments, line spacing and height disabled
    QString Text;           // the memo's lines joined by "\n"
    double Height = 1;      // world units
    double LineSpacing = 0.02;
    double CharSpacing = 0.1;
    int HorzAlign = 0;  // 0 left, 1 centre, 2 right
    int VertAlign = 0;  // 0 top, 1 centre, 2 bottom
};

// Shows the dialog with Input's fields; true on OK with Input filled in.
using TVyVectorialTextDialog = std::function<bool(TVyVectorialTextInput &Input)>;
void SetVectorialTextDialog(TVyVectorialTextDialog dialog);
// The installed dialog, or a prompt for the text alone captioned
// "Vectorial Text parameters".
bool EditVectorialText(TVyVectorialTextInput &input);

// The TrueType text editor window as the add-text action sees it.
class TVyTextEditorLink {
public:
    virtual ~TVyTextEditorLink() = default;
    // A new text entity from the editor's current settings (modes 1 to 3:
    // a text with that effect, carrying the pivot point given last).
    virtual std::unique_ptr<TVyTrueTypeText> BuildText() = 0;
    // The pivot point of the next text; InvalidPoint clears it.
    virtual void SetPivot(const TVyPoint &pivot) = 0;
    // The user closed the window: the action ends at its next event.
    virtual bool Closed() const = 0;
    // Set by the action: the editor calls it when its settings changed
    // (the pending text is built anew) or its window was closed.
    std::function<void()> OnChange;
};

// Opens the editor window for a text of Mode (0 plain, 1 banner, 2
// callout, 3 bullet leader) beside View; null when the user cancelled.
using TVyTextEditorFactory =
    std::function<std::unique_ptr<TVyTextEditorLink>(TVyBaseDrawBox *View, uint8_t Mode)>;
void SetTextEditorFactory(TVyTextEditorFactory factory);
// The installed editor, or one that asks for a line of text (caption
// "Text", prompt "Text :"), an empty answer cancelling, and makes texts
// with the preferences' TrueType font.
std::unique_ptr<TVyTextEditorLink> OpenTextEditor(TVyBaseDrawBox *view, uint8_t mode);
