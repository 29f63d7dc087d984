// "약도생성" of the facility searches: the location-map print of the
// search's kind on the current row, installed when this file is linked.
//
// The river-resource search has no location-map form; its button prints
// nothing.
#include <optional>

#include "app/registers/searches/FacilitySearch.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/locationprints/LocationPrint.h"

namespace {

std::optional<TLocationKind> KindOf(const QString &Window)
{
    static const std::pair<const char *, TLocationKind> kinds[] = {
        {"frmOB2_1", TLocationKind::Bank},
        {"frmOB2_2", TLocationKind::Revetment},
        {"frmOB2_3", TLocationKind::Appurtenance},
        {"frmOB2_4", TLocationKind::MarkerStone}};
    for (const auto &[name, kind] : kinds)
        if (Window.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return kind;
    return std::nullopt;
}

// The current row's fields as text, with the river-system and river-name
// look-ups; empty without a row.
TLocationRow CurrentRow(TSearchWindow &Window)
{
    TQueryTableModel *m = Window.Model();
    const int row = m->CurrentRow();
    if (row < 0) return {};
    TLocationRow out = LocationRowOf(Window.Page()->Query());
    for (const char *lookUp : {"수계명", "하천명"}) {
        const QString f = QString::fromUtf8(lookUp);
        if (m->HasField(f)) out.insert(f, m->Text(row, f));
    }
    return out;
}

void PrintOfSearch(TSearchWindow &Window)
{
    const std::optional<TLocationKind> kind = KindOf(Window.Decl().Name);
    if (!kind) return;
    PrintLocationMap(*kind, &Window, Window.BusyFlag(), CurrentRow(Window));
}

[[maybe_unused]] const bool installed = [] {
    LocationMapPrint() = PrintOfSearch;
    return true;
}();

}  // namespace
