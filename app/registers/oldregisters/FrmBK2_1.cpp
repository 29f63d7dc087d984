/*
 * Builds the old river-status register window from TRegisterWindow and the eleven page
 * declarations of OldRiverStatusRegister. It then wraps the inherited Locate action and replaces
 * Print with a preview of the section's official form.
 */
#include "app/registers/oldregisters/FrmBK2_1.h"

#include <QToolButton>

#include "app/registers/oldregisters/OldRiverPages.h"
#include "app/registers/oldregisters/OldRiverReports.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"

TfrmBK2_1::TfrmBK2_1(TWorkContext &Context) : TRegisterWindow(Context, OldRiverStatusRegister())
{
    LocateButton()->setToolTip(QStringLiteral(" 위치확인"));
    CloseButton()->setObjectName(QStringLiteral("SBtn_Exit"));
    resize(1040, 700);
    // The found capture keeps the inherited Locate. The wrapper minimises the window first, then
    // delegates and returns that result unchanged.
    Locate = [this, found = Locate](const TLocateRequest &request) {
        showMinimized();
        return found(request);
    };
    // Nothing prints without a data module. Without application state the map name is empty, and a
    // preview opens only when OldRiverStatusJob yields a job.
    Print = [this](const TPrintRequest &request) {
        TWorkContext &c = this->Context();
        if (!c.Data) return;
        const QString map = c.State ? c.State->MapName : QString();
        if (std::optional<TOldFormJob> job = OldRiverStatusJob(request, map))
            PreviewOldFormJob(std::move(*job), *c.Data, this);
    };
}

TfrmBK2_1::~TfrmBK2_1() = default;

USTRAVI_REGISTER_WINDOW("frmBK2_1", [](TWorkContext &c) -> QWidget * { return new TfrmBK2_1(c); })
