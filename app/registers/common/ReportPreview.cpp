#include "app/registers/common/ReportPreview.h"

#include <memory>

#include "app/shell/kit/QueryTableModel.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportPreview.h"

void PreviewQueryReport(const TVyReportForm &Form, TVyQuery *Query, QWidget *Parent)
{
    std::shared_ptr<TVyReportDocument> doc;
    if (Query) {
        Query->Open();
        TVyQueryRows rows(*Query);
        doc = std::make_shared<TVyReportDocument>(TVyReportDocument::Build(Form, &rows));
        Query->Close();
    } else {
        doc = std::make_shared<TVyReportDocument>(TVyReportDocument::Build(Form, nullptr));
    }
    VyShowReportPreview(doc, Parent);
}

void PreviewModelReport(const TVyReportForm &Form, const TQueryTableModel &Model,
                        const QStringList &Fields, QWidget *Parent)
{
    TVyReportTable rows(Fields);
    for (int r = 0; r < Model.RowCount(); ++r) {
        std::vector<QVariant> values;
        values.reserve(size_t(Fields.size()));
        for (const QString &f : Fields) values.push_back(Model.Value(r, f));
        rows.AddRow(std::move(values));
    }
    VyShowReportPreview(std::make_shared<TVyReportDocument>(TVyReportDocument::Build(Form, &rows)),
                        Parent);
}
