/*
 * Water-use register window that prints through WaterUseJob, passing the sheet date it reads with
 * a parameterised HACODE query for the river named in the print request.
 */
#include "app/registers/wateruse/FrmBK1_2.h"

#include "app/registers/wateruse/WaterUsePages.h"
#include "app/registers/wateruse/WaterUseReports.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"

// Without context data the date query is built with a null database.
TfrmBK1_2::TfrmBK1_2(TWorkContext &Context)
    : TRegisterWindow(Context, WaterUseRegister()),
      qryDate_(Context.Data ? &Context.Data->dBase : nullptr)
{
    qryDate_.SetSQL(QStringLiteral("SELECT M_DATE FROM HACODE WHERE R_STREAM = :VR_STREAM"));
    // The river is the last VR_STREAM parameter, empty when absent; the preview runs only when a
    // job was built and data is available.
    Print = [this](const TPrintRequest &request) {
        QString river;
        for (const auto &[name, value] : request.Params)
            if (name == QStringLiteral("VR_STREAM")) river = value;
        std::optional<TFormJob> job = WaterUseJob(request, DateOf(river));
        if (job && this->Context().Data)
            PreviewFormJob(std::move(*job), *this->Context().Data, this);
    };
}

TfrmBK1_2::~TfrmBK1_2() = default;

// Reopens with the new parameter on each call and closes afterwards, so no cursor stays open; an
// empty result gives an empty date.
QString TfrmBK1_2::DateOf(const QString &River)
{
    qryDate_.Close();
    qryDate_.SetParam(QStringLiteral("VR_STREAM"), River);
    qryDate_.Open();
    const QString date = qryDate_.IsEmpty() ? QString() : qryDate_.Field(0).toString();
    qryDate_.Close();
    return date;
}

void TfrmBK1_2::CloseQueries()
{
    TRegisterWindow::CloseQueries();
    qryDate_.Close();
}

USTRAVI_REGISTER_WINDOW("frmBK1_2", [](TWorkContext &c) -> QWidget * { return new TfrmBK1_2(c); })
