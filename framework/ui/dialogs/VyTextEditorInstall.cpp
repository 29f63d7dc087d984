#include "framework/ui/dialogs/VyTextEditorInstall.h"

#include <QPointer>

#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/ui/dialogs/VyTextEditorWindow.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/creation/VyTextInputHooks.h"

namespace {

QPointer<TfrmTextEditor> &Active()
{
    static QPointer<TfrmTextEditor> window;
    return window;
}

// The window as the add-text action holds it: it lives as long as the
// action, and goes with it.
class TVyTextEditorWindowLink : public TVyTextEditorLink {
public:
    TVyTextEditorWindowLink(TVyBaseDrawBox *view, uint8_t mode)
        : window_(new TfrmTextEditor(view ? view->window() : nullptr))
    {
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        const auto changed = [this] {
            if (!OnChange) return;
            // A copy: the action may end, and free this link, in it.
            const std::function<void()> change = OnChange;
            change();
        };
        window_->OnUpdate = changed;
        window_->OnClose = changed;
        Active() = window_;
        window_->Enter(view, mode);
    }
    ~TVyTextEditorWindowLink() override
    {
        if (!window_) return;
        window_->OnUpdate = nullptr;
        window_->OnClose = nullptr;
        window_->hide();
        // Not at once: the link may go while the window handles an event.
        window_->deleteLater();
    }
    std::unique_ptr<TVyTrueTypeText> BuildText() override
    {
        return window_ ? window_->BuildTextEntity() : nullptr;
    }
    void SetPivot(const TVyPoint &pivot) override
    {
        if (window_) window_->SetPivotPoint(pivot);
    }
    bool Closed() const override { return !window_ || window_->IsClosed(); }

private:
    QPointer<TfrmTextEditor> window_;
};

}  // namespace

void InstallTextEditor()
{
    SetTextEditorFactory([](TVyBaseDrawBox *view, uint8_t mode) {
        return std::make_unique<TVyTextEditorWindowLink>(view, mode);
    });
}

TfrmTextEditor *ActiveTextEditor()
{
    return Active().data();
}
