/*
 * Orders record numbers in two passes. Each record is visited once and every ORDER BY key is
 * evaluated into a number or into CP949 bytes. A stable sort then compares only these cached keys,
 * and the record numbers are written back in their new order. Key types and directions are read
 * from the items once, before any record is visited.
 */
#include "framework/languages/gis/VySortByExpression.h"

#include "framework/languages/gis/VyMainExpr.h"
#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/layers/VyBaseLayer.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One record's value of one ORDER BY item.
struct TKeyValue {
    // String keys fill only text and all other keys fill only number; the unused member keeps its
    // default.
    QByteArray text;  // stored (CP949) bytes
    double number = 0;
};

struct TSortRecord {
    int32_t recno;
    std::vector<TKeyValue> keys;
};

int CompareKey(TExprType type, const TKeyValue &a, const TKeyValue &b)
{
    if (type == ttString) {
        const int c = std::memcmp(a.text.constData(), b.text.constData(),
                                  static_cast<size_t>(std::min(a.text.size(), b.text.size())));
        if (c != 0) return c < 0 ? -1 : 1;
        // On a shared prefix the shorter text sorts first, so "ab" comes before "abc".
        return a.text.size() == b.text.size() ? 0 : a.text.size() < b.text.size() ? -1 : 1;
    }
    return a.number < b.number ? -1 : b.number < a.number ? 1 : 0;
}

}  // namespace

void SortRecordsByExpression(TVyBaseLayer *layer, TVyMainExpr *expr, TVyIntegerList &list)
{
    if (!layer || !expr || expr->OrderByCount() == 0 || list.Count() == 0) return;
    const int keyCount = expr->OrderByCount();
    std::vector<TExprType> types;
    std::vector<bool> descending;
    for (int k = 0; k < keyCount; ++k) {
        types.push_back(expr->OrderByExpr(k)->ExprType());
        descending.push_back(expr->OrderDescending(k));
    }
    std::vector<TSortRecord> records;
    records.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        const int32_t recno = list[i];
        layer->SetRecno(recno);
        // Synchronize lines up the table row with the record, so field nodes read this record's
        // values.
        layer->Synchronize();
        TSortRecord record{recno, std::vector<TKeyValue>(static_cast<size_t>(keyCount))};
        for (int k = 0; k < keyCount; ++k) {
            const TExpression &item = *expr->OrderByExpr(k);
            TKeyValue &value = record.keys[static_cast<size_t>(k)];
            switch (types[static_cast<size_t>(k)]) {
            case ttString: value.text = StringToCp949(item.AsString()); break;
            case ttFloat: value.number = item.AsFloat(); break;
            case ttInteger: value.number = item.AsInteger(); break;
            // Booleans become 0 and 1 and integers are widened, so every key that is not text
            // compares as a double.
            case ttBoolean: value.number = item.AsBoolean() ? 1 : 0; break;
            }
        }
        records.push_back(std::move(record));
    }
    // Each key decides only among records equal on every key before it.
    std::stable_sort(records.begin(), records.end(),
                     [&](const TSortRecord &a, const TSortRecord &b) {
                         for (size_t k = 0; k < types.size(); ++k) {
                             const int c = CompareKey(types[k], a.keys[k], b.keys[k]);
                             // Descending flips only a decided comparison; ties still pass to the
                             // next key. Example: with key A ascending and key B descending,
                             // (1,5),(1,9),(2,0) sort as (1,9),(1,5),(2,0).
                             if (c != 0) return descending[k] ? c > 0 : c < 0;
                         }
                         // Records equal on every key compare as not less, which is what lets
                         // stable_sort keep their input order.
                         return false;
                     });
    TVyIntegerList sorted;
    sorted.SetCapacity(static_cast<int>(records.size()));
    for (const TSortRecord &record : records) sorted.Add(record.recno);
    list = sorted;
}
