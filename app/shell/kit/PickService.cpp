#include "app/shell/kit/PickService.h"

#include "app/shell/state/AppState.h"
#include "framework/view/cmdline/VyCmdLine.h"

void TMapPickService::Start(int MapMode, const QString &Command, const QString &ActionId,
                            std::function<void()> Finished)
{
    // A pick replaces one still pending (its window gave up on it).
    finished_ = nullptr;
    actionId_ = ActionId.isEmpty() ? Command : ActionId;
    cmdLine_->DoCommand(Command, actionId_);
    modeBefore_ = AppState().MapMode;
    mode_ = MapMode;
    if (MapMode >= 0) AppState().MapMode = uint8_t(MapMode);
    finished_ = std::move(Finished);
}

void TMapPickService::Cancel()
{
    if (!finished_) return;
    finished_ = nullptr;
    if (mode_ >= 0 && AppState().MapMode == mode_) AppState().MapMode = uint8_t(modeBefore_);
    mode_ = -1;
}

void TMapPickService::OnSelect(int MapMode, std::function<void(TVyBaseLayer *, int)> Handler)
{
    if (Handler)
        selectHandlers_[MapMode] = std::move(Handler);
    else
        selectHandlers_.erase(MapMode);
}

void TMapPickService::ActionChanged()
{
    if (!finished_ || actionId_.isEmpty() || cmdLine_->LastActionID != actionId_) return;
    cmdLine_->LastActionID.clear();
    const std::function<void()> finished = std::move(finished_);
    finished_ = nullptr;
    mode_ = -1;
    finished();
}

void TMapPickService::EntitySelected(TVyBaseLayer *Layer, int Recno)
{
    const auto it = selectHandlers_.find(AppState().MapMode);
    if (it == selectHandlers_.end()) return;
    // A copy: the handler may remove itself.
    const auto handler = it->second;
    handler(Layer, Recno);
}

void TMapPickService::OnClick(int MapMode, std::function<void(double X, double Y)> Handler)
{
    if (Handler)
        clickHandlers_[MapMode] = std::move(Handler);
    else
        clickHandlers_.erase(MapMode);
}

void TMapPickService::Clicked(double X, double Y)
{
    const auto it = clickHandlers_.find(AppState().MapMode);
    if (it == clickHandlers_.end()) return;
    const auto handler = it->second;
    handler(X, Y);
}
