/*
 * Builds the print job for one of the register's four forms by matching Request.Form against a
 * fixed table. It then queries that form's table with the request's own parameters. A form name
 * that is not in the table yields std::nullopt.
 */
#include "app/registers/oldregisters/OldWaterUseReports.h"

#include "app/registers/common/ReportPreview.h"
#include "app/registers/oldregisters/OldWaterUseForms.h"
#include "app/registers/oldregisters/OldWaterUsePages.h"

std::optional<TOldFormJob> OldWaterUseJob(const TPrintRequest &Request, const QString &MapName)
{
    struct TFormOf {
        // A reference is enough here because the names are namespace-scope constants that outlive
        // this array.
        const QString &Name;
        TVyReportForm (*Make)();
        const char *Table;
        bool First;
    };
    const TFormOf forms[] = {{kSuGa1Form, SuGa1Form, "SUGA1", true},
                             {kSuGa2Form, SuGa2Form, "SUGA2", false},
                             {kSuNa1Form, SuNa1Form, "SUNA1", true},
                             {kSuNa2Form, SuNa2Form, "SUNA2", false}};
    for (const TFormOf &f : forms) {
        if (f.Name != Request.Form) continue;
        TOldFormJob old;
        TFormJob &job = old.Job;
        job.Form = f.Make();
        job.Sql =
            QStringLiteral("SELECT * FROM %1 WHERE R_STREAM = :VR_STREAM AND F_CODE LIKE :VF_CODE "
                           "AND S_CODE LIKE :VS_CODE")
                .arg(QString::fromLatin1(f.Table));
        job.Params = Request.Params;
        job.LookUps = RiverNameLookUps();
        // First is set only for SUGA1 and SUNA1, so the detail forms SUGA2 and SUNA2 get neither
        // label.
        if (f.First) {
            job.FirstRowLabels.insert(QStringLiteral("lblStreamName"), QStringLiteral("수계명"));
            job.Labels.insert(QStringLiteral("lblRiverName"), MapName);
        }
        return old;
    }
    return std::nullopt;
}
