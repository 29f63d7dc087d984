/*
 * Builds a register's form document from a TFormJob. The master query is opened with the job's
 * parameters, and its rows plus look-up columns are copied into a TJobRows. Labels are then filled
 * from fixed texts and from the first row. An optional detail TJobRows goes to the document
 * builder with the master rows; Reopen fills the detail's parameters from a master record. Both
 * queries are closed once the document exists, and PreviewFormJob shows it.
 */
#include "app/registers/common/FormPrint.h"

#include "app/shell/database/DM.h"
#include "app/shell/kit/LookUpSources.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportPreview.h"

namespace {

// The rows of a query read into memory, with the look-up fields as further
// columns; as a detail it reopens its query from the master row.
class TJobRows : public TVyReportRows {
public:
    TJobRows(TVyQuery &Query, TDModule &Data, std::vector<TLookUpField> LookUps)
        : query_(Query), data_(Data), lookUps_(std::move(LookUps))
    {
        // One table per look-up, in the same order, so tables_[i] belongs to lookUps_[i].
        for (const TLookUpField &l : lookUps_)
            tables_.push_back(LookUpTable(data_, l.Source, l.SourceKey, l.SourceResult));
    }

    void Read()
    {
        columns_ = query_.FieldNames();
        for (const TLookUpField &l : lookUps_) columns_ << l.Name;
        rows_.clear();
        // Copies every row into memory: the query's fields first, then one value per look-up,
        // matching the column order set above. A key missing from its table gives an empty
        // QVariant.
        for (query_.First(); !query_.Eof(); query_.Next()) {
            std::vector<QVariant> row;
            for (int c = 0; c < query_.FieldNames().size(); ++c) row.push_back(query_.Field(c));
            for (size_t i = 0; i < lookUps_.size(); ++i)
                row.push_back(tables_[i].value(
                    query_.FieldByName(lookUps_[i].KeyField).toString().toUpper()));
            rows_.push_back(std::move(row));
        }
    }

    QStringList Columns() const override { return columns_; }
    int Count() const override { return int(rows_.size()); }
    QVariant Value(int Row, int Column) const override
    {
        // An unknown column, such as the -1 that indexOf returns for a missing name, yields an
        // empty value instead of reading outside the row.
        if (Row < 0 || Row >= Count() || Column < 0 || size_t(Column) >= rows_[size_t(Row)].size())
            return {};
        return rows_[size_t(Row)][size_t(Column)];
    }
    void Reopen(const TVyReportRecord &Master) override
    {
        query_.Close();
        // Each parameter takes the master record's value of the same name, e.g. :VF_CODE gets the
        // master's VF_CODE.
        for (int i = 0; i < query_.ParamCount(); ++i)
            query_.SetParam(i, Master.Value(query_.ParamName(i)));
        query_.Open();
        Read();
    }

private:
    TVyQuery &query_;
    TDModule &data_;
    std::vector<TLookUpField> lookUps_;
    std::vector<QHash<QString, QVariant>> tables_;
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
};

}  // namespace

std::shared_ptr<const TVyReportDocument> BuildFormJob(TFormJob Job, TDModule &Data)
{
    TVyQuery master(&Data.dBase);
    master.SetSQL(Job.Sql);
    for (const auto &[name, value] : Job.Params) master.SetParam(name, value);
    master.Open();
    TJobRows rows(master, Data, Job.LookUps);
    rows.Read();
    for (auto it = Job.FirstRowLabels.cbegin(); it != Job.FirstRowLabels.cend(); ++it) {
        // A missing column gives -1, which Value turns into empty text. With no rows, the label is
        // emptied.
        const int column = int(rows.Columns().indexOf(it.value()));
        Job.Form.SetText(it.key(), rows.Count() > 0 ? rows.Value(0, column).toString() : QString());
    }
    // Fixed labels are set after the first-row ones, so a label named in both keeps the fixed
    // text.
    for (auto it = Job.Labels.cbegin(); it != Job.Labels.cend(); ++it)
        Job.Form.SetText(it.key(), it.value());

    TVyQuery detailQuery(&Data.dBase);
    std::unique_ptr<TJobRows> detail;
    // Left unopened here; only Reopen opens it.
    if (!Job.DetailSql.isEmpty()) {
        detailQuery.SetSQL(Job.DetailSql);
        detail = std::make_unique<TJobRows>(detailQuery, Data, Job.DetailLookUps);
    }
    auto doc = std::make_shared<TVyReportDocument>(
        TVyReportDocument::Build(Job.Form, &rows, detail.get()));
    // The rows were already read into memory, so both queries close once the document is built.
    master.Close();
    detailQuery.Close();
    return doc;
}

void PreviewFormJob(TFormJob Job, TDModule &Data, QWidget *Parent)
{
    VyShowReportPreview(BuildFormJob(std::move(Job), Data), Parent);
}
