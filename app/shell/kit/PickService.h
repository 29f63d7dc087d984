// The main window's pick service (see TPickService): it starts picks on the
// main command line, finishes them from the command line's action changes
// and routes the main view's selections by map mode. The main window owns
// one and calls ActionChanged and EntitySelected from its handlers.
#pragma once

#include <QString>

#include <functional>
#include <map>

#include "app/shell/kit/WorkContext.h"

class TMapPickService : public TPickService {
public:
    explicit TMapPickService(TVyCmdLine *CmdLine) : cmdLine_(CmdLine) {}

    using TPickService::Start;
    void Start(int MapMode, const QString &Command, const QString &ActionId,
               std::function<void()> Finished) override;
    void Cancel() override;
    bool Pending() const override { return bool(finished_); }
    void OnSelect(int MapMode, std::function<void(TVyBaseLayer *, int)> Handler) override;
    void OnClick(int MapMode, std::function<void(double X, double Y)> Handler) override;

    // The command line's action changed: finishes the pending pick when
    // the last action identifier is its own (its failures propagate).
    void ActionChanged();
    // The main view selected an entity: the handler of the map mode, if any.
    void EntitySelected(TVyBaseLayer *Layer, int Recno);
    // A left click on the main view at a world point: the handler of the map mode, if any.
    void Clicked(double X, double Y);

private:
    TVyCmdLine *cmdLine_;
    QString actionId_;
    int mode_ = -1;  // the mode the pending pick set (-1 none)
    int modeBefore_ = -1;
    std::function<void()> finished_;
    std::map<int, std::function<void(TVyBaseLayer *, int)>> selectHandlers_;
    std::map<int, std::function<void(double, double)>> clickHandlers_;
};
