/*
 * Counts river structures by kind and gathers the keys that fill the result list, all from spatial
 * "meets" queries against the two structure layers. TStructureTally keeps a set of (layer, record)
 * pairs already counted, so a structure met by several shapes adds one to its F_CODE count only
 * once. StructureKeysInShapes collects (R_STREAM, S_CODE) keys from every shape of a layer.
 * SetStructureRowsQuery turns those keys into a parameterised STRUCTURE query restricted to one
 * code. LayerText moves the layer table's record cursor, so it reads one field per call.
 */
#include "app/registers/analyses/StructureTally.h"

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/database/VyDatabase.h"

namespace {

// The relation "meets": outlines cross or one shape holds the other.
constexpr int kMeets = 4;

}  // namespace

const std::vector<TStructureKind> &StructureKinds()
{
    // Built once on first use. The codes are stored trimmed and upper-case, so the normalised
    // comparisons in StructureKindOfCode and the tally match them directly.
    static const std::vector<TStructureKind> kinds = {
        {QStringLiteral("S01"), QStringLiteral("교량"), QStringLiteral("STV014")},
        {QStringLiteral("S02"), QStringLiteral("계획교량"), QStringLiteral("STV014")},
        {QStringLiteral("S03"), QStringLiteral("저수지"), QStringLiteral("STV014")},
        {QStringLiteral("S04"), QStringLiteral("댐"), QStringLiteral("STV014")},
        {QStringLiteral("S05"), QStringLiteral("기존보"), QStringLiteral("STV014")},
        {QStringLiteral("S06"), QStringLiteral("계획보"), QStringLiteral("STV014")},
        {QStringLiteral("S08"), QStringLiteral("기존수문"), QStringLiteral("STV016")},
        {QStringLiteral("S09"), QStringLiteral("계획수문"), QStringLiteral("STV016")},
        {QStringLiteral("S10"), QStringLiteral("양배수장"), QStringLiteral("STV016")},
        {QStringLiteral("S11"), QStringLiteral("취수시설물"), QStringLiteral("STV016")},
        {QStringLiteral("S12"), QStringLiteral("빗물펌프장"), QStringLiteral("STV016")},
        {QStringLiteral("S13"), QStringLiteral("기타하천시설"), QStringLiteral("STV016")},
    };
    return kinds;
}

const TStructureKind *StructureKindOfCode(const QString &Code)
{
    // Normalising first makes " s01" find the S01 kind.
    const QString code = Code.trimmed().toUpper();
    for (const TStructureKind &k : StructureKinds())
        if (k.Code == code) return &k;
    return nullptr;
}

QStringList StructureLayers()
{
    return {QStringLiteral("STV014"), QStringLiteral("STV016")};
}

std::vector<int32_t> RecordsMeeting(TVyBaseGIS &Map, TVyEntity &Shape, const QString &LayerName)
{
    TVyIntegerList list;
    // kMeets selects the relation; record numbers of the matching entities come back in list.
    Map.QueryResults(&Shape, LayerName, QString(), kMeets, nullptr, &list, true);
    std::vector<int32_t> found;
    found.reserve(size_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i) found.push_back(list[i]);
    return found;
}

QString LayerText(TVyBaseLayer &Layer, int32_t Recno, const QString &Field)
{
    TVyBaseTable *table = Layer.GetDBTable();
    // A layer without a table, or a field that is not in the table (FieldNo at or below 0), gives
    // an empty text.
    if (!table || table->FieldNo(Field) <= 0) return {};
    table->SetRecNo(Recno);
    QString s = table->FieldGet(Field);
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

int TStructureTally::CountMeeting(TVyBaseGIS &Map, TVyEntity &Shape, const QString &LayerName)
{
    // A missing layer counts nothing and is never queried.
    TVyBaseLayer *layer = Map.Layers() ? Map.Layers()->LayerByName(LayerName) : nullptr;
    if (!layer) return 0;
    int added = 0;
    for (int32_t recno : RecordsMeeting(Map, Shape, LayerName)) {
        // The key uses the upper-cased layer name, so "stv014" and "STV014" records with the same
        // number are the same structure. For example, record 7 met by two buffers adds 1 and then
        // 0.
        if (!seen_.insert({layer->Name().toUpper(), recno}).second) continue;
        // counts_ also keeps F_CODE values outside the panel kinds; Count never reports them.
        ++counts_[LayerText(*layer, recno, QStringLiteral("F_CODE")).trimmed().toUpper()];
        ++added;
    }
    return added;
}

int TStructureTally::Count(const QString &Code) const
{
    // The code is normalised through the kind table, so a code that is not listed answers 0 even
    // when counts_ holds it.
    const TStructureKind *kind = StructureKindOfCode(Code);
    if (!kind) return 0;
    const auto it = counts_.find(kind->Code);
    return it == counts_.end() ? 0 : it->second;
}

QStringList TStructureTally::FoundKindNames() const
{
    QStringList names;
    // Walks StructureKinds so the names come out in panel order and skip kinds with a zero count.
    for (const TStructureKind &k : StructureKinds())
        if (Count(k.Code) > 0) names << k.Name;
    return names;
}

void TStructureTally::Clear()
{
    seen_.clear();
    counts_.clear();
}

std::vector<TStructureKey> StructureKeysInShapes(TVyBaseGIS &Map, TVyBaseLayer &Shapes,
                                                 const QString &StructureLayer)
{
    std::vector<TStructureKey> keys;
    TVyBaseLayer *layer = Map.Layers() ? Map.Layers()->LayerByName(StructureLayer) : nullptr;
    if (!layer) return keys;
    // seen only removes duplicate keys; keys keeps the order first met. Records are not filtered
    // by F_CODE here; the query does that.
    std::set<TStructureKey> seen;
    const int32_t count = Shapes.GetRecordCount();
    // Shape record numbers run from 1 to the count. A record that does not load is skipped.
    for (int32_t n = 1; n <= count; ++n) {
        std::unique_ptr<TVyEntity> shape = Shapes.LoadEntityWithRecno(n);
        if (!shape) continue;
        for (int32_t recno : RecordsMeeting(Map, *shape, StructureLayer)) {
            TStructureKey key{LayerText(*layer, recno, QStringLiteral("R_STREAM")),
                              LayerText(*layer, recno, QStringLiteral("S_CODE"))};
            if (seen.insert(key).second) keys.push_back(key);
        }
    }
    return keys;
}

void SetStructureRowsQuery(TVyQuery &Query, const QString &Code,
                           const std::vector<TStructureKey> &Keys)
{
    QString sql = QStringLiteral("SELECT * FROM STRUCTURE WHERE UCASE(TRIM(F_CODE)) = :CODE AND ");
    // With no keys, "1 = 0" keeps the statement valid and returns no row.
    if (Keys.empty()) {
        sql += QStringLiteral("1 = 0");
    } else {
        QStringList terms;
        for (size_t i = 0; i < Keys.size(); ++i)
            terms << QStringLiteral("(R_STREAM = :R%1 AND S_CODE = :S%1)").arg(i);
        sql += QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY VAL(S_CODE)");
    // The query is closed before its SQL changes.
    Query.Close();
    Query.SetSQL(sql);
    // Trimmed and upper-cased to match the UCASE(TRIM(F_CODE)) side of the condition.
    Query.SetParam(QStringLiteral("CODE"), Code.trimmed().toUpper());
    for (size_t i = 0; i < Keys.size(); ++i) {
        Query.SetParam(QStringLiteral("R%1").arg(i), Keys[i].first);
        Query.SetParam(QStringLiteral("S%1").arg(i), Keys[i].second);
    }
}
