#include "app/shell/kit/PickService.h"

#include "app/shell/state/AppState.h"
#include "framework/view/cmdline/VyCmdLine.h"

void TPick::End()
{
    if (service_ && service_->active_ == this) service_->EndActive(false);
    service_ = nullptr;
}

TPickService::~TPickService()
{
    // A window may outlive the service: its handle is left ended.
    if (active_) active_->service_ = nullptr;
    active_ = nullptr;
}

void TPickService::EndActive(bool Tell)
{
    TPick *pick = active_;
    if (!pick) return;
    active_ = nullptr;
    pick->service_ = nullptr;
    // A command left running would still draw or report for a pick that
    // is gone.
    if (pick->commandPending_) {
        pick->commandPending_ = false;
        ClearCommand();
    }
    if (pick->request_.MapMode >= 0) AppState().MapMode = mmIdle;
    // A copy: the window told may close and free the pick, or start another.
    const std::function<void()> ended = Tell ? pick->request_.Ended : nullptr;
    if (ended) ended();
}

TPickHandle TPickService::Start(TPickRequest Request)
{
    // The pick before is told first, so that a pick it starts in turn is
    // the one this one replaces.
    EndActive();
    if (!Request.Command.isEmpty() && Request.ActionId.isEmpty())
        Request.ActionId = Request.Command;
    TPickHandle pick(new TPick(this, std::move(Request)));
    const TPickRequest &r = pick->request_;
    if (!r.Command.isEmpty()) RunCommand(r.Command, r.ActionId);
    // Only now: the command's own start is not its end.
    active_ = pick.get();
    pick->commandPending_ = !r.Command.isEmpty();
    if (r.MapMode >= 0) AppState().MapMode = uint8_t(r.MapMode);
    return pick;
}

void TMapPickService::RunCommand(const QString &Command, const QString &ActionId)
{
    cmdLine_->DoCommand(Command, ActionId);
}

void TMapPickService::ClearCommand()
{
    cmdLine_->Clear();
    cmdLine_->LastActionID.clear();
}

void TMapPickService::SetMapMode(TMapModeValue Mode)
{
    EndActive();
    AppState().MapMode = Mode;
}

void TMapPickService::EndActivePick()
{
    EndActive();
}

void TMapPickService::ActionChanged()
{
    TPick *pick = ActivePick();
    if (!pick || !CommandPending(*pick)) return;
    const QString &id = RequestOf(*pick).ActionId;
    if (id.isEmpty() || cmdLine_->LastActionID != id) return;
    cmdLine_->LastActionID.clear();
    CommandPending(*pick) = false;
    // A copy: the callback may end the pick or start another.
    const std::function<void()> finished = RequestOf(*pick).Finished;
    if (finished) finished();
}

void TMapPickService::EntitySelected(TVyBaseLayer *Layer, int Recno)
{
    TPick *pick = ActivePick();
    if (!pick || !RequestOf(*pick).Selected) return;
    const auto handler = RequestOf(*pick).Selected;
    handler(Layer, Recno);
}

void TMapPickService::Clicked(double X, double Y)
{
    TPick *pick = ActivePick();
    if (!pick || !RequestOf(*pick).Clicked) return;
    const auto handler = RequestOf(*pick).Clicked;
    handler(X, Y);
}
