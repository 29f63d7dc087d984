/*
 * Builds native test layers and checks them. Fields lists the field descriptors, Square and
 * AddNamed add closed 5-unit squares and stamp their rows, and Faults audits the result. Faults
 * walks records 1 to min(count, rows) and compares each row's UID and NAME with the record's slot
 * and loaded entity. It then compares the R-tree's integrity dump with a map of live slot boxes. A
 * NAME is only expected where AddNamed wrote one, because Faults skips the name check for empty
 * NAMEs.
 */
#include "framework/storage/tests/support/LayerCheck.h"

#include <map>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/layers/VyLayer.h"

namespace layercheck {

QStringList Fields()
{
    // Faults reads only UID and NAME; AddNamed also fills the third field, so every named add
    // writes a field whose name is not ASCII.
    return {QStringLiteral("UID;N;11;0"), QStringLiteral("NAME;C;20;0"),
            QStringLiteral("하천명;C;20;0"), QStringLiteral("NOTE;M;10;0")};
}

std::unique_ptr<TVyEntity> Square(double x, double y)
{
    // The ring repeats its first point, so four corners take five points; e.g. Square(10, 20)
    // spans (10,20) to (15,25).
    auto p = std::make_unique<TVyPolygon>(2, true);
    p->Points().AddPoints({{x, y}, {x + 5, y}, {x + 5, y + 5}, {x, y + 5}, {x, y}});
    return p;
}

int32_t AddNamed(TVyLayer &layer, double x, double y)
{
    auto e = Square(x, y);
    // The record number returned by the add is used as the row number; a non-positive number or a
    // missing table leaves the row unwritten, and that number is still returned.
    const int32_t recno = layer.AddEntity(e.get());
    TVyBaseTable *t = layer.GetDBTable();
    if (recno > 0 && t) {
        t->SetRecNo(recno);
        t->Edit();
        // The same e->ID() is compared later by Faults against the entity loaded for this record.
        t->FieldPut(QStringLiteral("NAME"), QStringLiteral("n%1").arg(e->ID()));
        t->FieldPut(QStringLiteral("하천명"), QStringLiteral("금강%1").arg(e->ID()));
        t->Post();
    }
    return recno;
}

QStringList Faults(TVyLayer &layer, bool rowsExact)
{
    QStringList faults;
    const int32_t count = layer.GetRecordCount();
    TVyBaseTable *t = layer.GetDBTable();
    if (!t) return {QStringLiteral("no table")};
    // An empty tag is set before the rows are counted and positioned by number.
    t->SetTagTo(QString());
    const int32_t rows = t->RecordCount();
    // Fewer rows than records is always a fault, while extra rows are a fault only with rowsExact;
    // e.g. 10 records and 12 rows fault only when rowsExact is true.
    if (rows < count || (rowsExact && rows != count))
        faults << QStringLiteral("%1 records, %2 rows").arg(count).arg(rows);
    std::map<int32_t, TVyRect> live;
    // Only rows that have a record are walked, so extra rows are reported by their count alone.
    for (int32_t r = 1; r <= std::min(count, rows); ++r) {
        const TVyLayer::TSlot s = layer.ReadSlot(r);
        t->SetRecNo(r);
        // The UID check comes before the deletion test, so deleted records must also keep rows
        // with the right UID.
        if (t->IntegerGet(QStringLiteral("UID")) != r)
            faults << QStringLiteral("row %1 has UID %2")
                          .arg(r)
                          .arg(t->IntegerGet(QStringLiteral("UID")));
        if (s.Deleted) continue;
        // live keeps the slot box of each non-deleted record under its record number, for the tree
        // comparison below.
        live[r] = s.Extent;
        auto e = layer.LoadEntityWithRecno(r);
        const QString name = t->FieldGet(QStringLiteral("NAME")).trimmed();
        // An empty NAME passes, so rows added without AddNamed are not faults.
        if (!name.isEmpty() && name != QStringLiteral("n%1").arg(e->ID()))
            faults << QStringLiteral("record %1 (entity %2) reads row %3")
                          .arg(r)
                          .arg(e->ID())
                          .arg(name);
        if (!(e->Extent() == s.Extent)) faults << QStringLiteral("record %1: slot box").arg(r);
    }
    if (layer.RTree) {
        std::string failure;
        try {
            const auto tree = layer.RTree->CheckIntegrity(&failure);
            // The tree's record-to-box map must equal live exactly: a missing, extra or
            // differently boxed entry fails, though only the two sizes are reported.
            if (tree != live)
                faults << QStringLiteral("tree: %1 entries, %2 live records")
                              .arg(tree.size())
                              .arg(live.size());
        } catch (const std::exception &e) {
            faults << QStringLiteral("tree: %1 %2").arg(e.what(), QString::fromStdString(failure));
        }
    }
    return faults;
}

}  // namespace layercheck
