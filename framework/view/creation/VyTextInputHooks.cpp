/*
 * Keeps the installed vector-text dialog and text-editor factory in function-local statics. Each
 * entry point uses the installed hook when there is one and otherwise falls back to a single-line
 * InputQuery prompt. The fallback editor keeps the answered text, its height and the effect mode,
 * and builds a new text entity for each BuildText call.
 */
#include "framework/view/creation/VyTextInputHooks.h"

#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/entities/VyTrueTypeTextFX.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

TVyVectorialTextDialog &VectorialTextDialog()
{
    // A function-local static is created on first use, so a setter called before any other use
    // still finds the object built.
    static TVyVectorialTextDialog dialog;
    return dialog;
}

TVyTextEditorFactory &TextEditorFactory()
{
    static TVyTextEditorFactory factory;
    return factory;
}

// The editor without its window: one line of text asked for once, then a
// new text of it for every location.
class TVyPromptTextEditor : public TVyTextEditorLink {
public:
    TVyPromptTextEditor(QString text, double height, uint8_t mode)
        : text_(std::move(text)), height_(height), mode_(mode)
    {}
    std::unique_ptr<TVyTrueTypeText> BuildText() override
    {
        // Mode 0 gives a plain TrueType text; any other mode gives an effect text carrying the
        // last pivot, which is InvalidPoint until SetPivot is called.
        if (mode_ == 0) return std::make_unique<TVyTrueTypeText>(TVyPoint{0, 0}, text_, height_, 0);
        auto fx = std::make_unique<TVyTrueTypeTextFX>(TVyPoint{0, 0}, text_, height_, 0, mode_);
        fx->SetPivot(pivot_);
        return fx;
    }
    void SetPivot(const TVyPoint &pivot) override { pivot_ = pivot; }
    // This editor has no window, so it never reports being closed.
    bool Closed() const override { return false; }

private:
    QString text_;
    double height_;
    uint8_t mode_;
    TVyPoint pivot_ = InvalidPoint;
};

}  // namespace

void SetVectorialTextDialog(TVyVectorialTextDialog dialog)
{
    VectorialTextDialog() = std::move(dialog);
}

bool EditVectorialText(TVyVectorialTextInput &input)
{
    // An empty std::function tests false, so the prompt is used until a dialog is installed.
    if (VectorialTextDialog()) return VectorialTextDialog()(input);
    QString text = input.Text;
    if (!Dialogs().InputQuery(QStringLiteral("Vectorial Text parameters"), QStringLiteral("Text :"),
                              text))
        return false;
    // Only Text is filled in by the fallback; the spacing, height and alignment fields keep their
    // incoming values.
    input.Text = text;
    return true;
}

void SetTextEditorFactory(TVyTextEditorFactory factory)
{
    TextEditorFactory() = std::move(factory);
}

std::unique_ptr<TVyTextEditorLink> OpenTextEditor(TVyBaseDrawBox *view, uint8_t mode)
{
    if (TextEditorFactory()) return TextEditorFactory()(view, mode);
    QString text;
    if (!Dialogs().InputQuery(QStringLiteral("Text"), QStringLiteral("Text :"), text) ||
        text.isEmpty())
        return nullptr;
    const double fontHeight = GlobalPreferences().DefaultTTFont.Height;
    // The preferences' font height is a screen size, converted to world units through the view's
    // grapher when there is a view.
    const double height = view ? view->Grapher().SizeToWorld(fontHeight) : fontHeight;
    return std::make_unique<TVyPromptTextEditor>(text, height, mode);
}
