/*
 * Moves the map to a river chosen by name, in two steps. RiverSystemCode reads the five-character
 * code prefix from Index_Hacode through the shared temporary query. GoToRiver then filters layer
 * STV027 by that prefix, adds each matching entity to the view's selection and zooms to them.
 * Scope guards close the query and clear the layer filter on every exit, including exceptions. A
 * database exception becomes an error window; a missing map, layer or match becomes a warning box.
 */
#include "app/registers/navigation/GoToRiver.h"

#include <exception>

#include "app/shell/database/DM.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/languages/gis/VyQueryLiteral.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const QString SWarning = QStringLiteral("경고");

// A code as the tables keep them: letters and digits only.
bool PlainCode(const QString &Code)
{
    // Any character that is not an ASCII letter or digit rejects the code: "AB12" passes, while
    // "AB_1" or a Hangul letter fails. An empty string passes here, which is why the caller also
    // checks isEmpty.
    for (QChar c : Code)
        if (!c.isLetterOrNumber() || c.unicode() > 0x7f) return false;
    return true;
}

}  // namespace

QString RiverSystemCode(TWorkContext &Context, const QString &RiverName)
{
    // With no data module or no connection, the result is an empty code, which GoToRiver reports
    // as no such river.
    if (!Context.Data || !Context.Data->dBase.Connected()) return QString();
    TVyQuery &q = Context.Data->qryTemp;
    // Closing first drops any result another user of the shared qryTemp left open, before the SQL
    // is replaced.
    q.Close();
    // The guard closes the query on every exit, including when Open or AsString throws.
    const TVyScopeExit close([&q] { q.Close(); });
    q.SetSQL(QStringLiteral("SELECT LEFT(R_STREAM,5) AS 5_R_STREAM FROM Index_Hacode "
                            "WHERE R_NAME = :R_NAME"));
    // The name is bound as parameter 0 rather than pasted into the SQL text.
    q.SetParam(0, RiverName);
    q.Open();
    // An unknown name gives an empty result and so an empty code.
    return q.IsEmpty() ? QString() : q.AsString(QStringLiteral("5_R_STREAM")).trimmed();
}

bool GoToRiver(TWorkContext &Context, const QString &RiverName)
{
    QString code;
    try {
        // Exceptions are caught only around the lookup and the filtering. The failure is shown in
        // the error window instead of being reported as a missing river.
        code = RiverSystemCode(Context, RiverName);
    } catch (const std::exception &e) {
        // A database that cannot be read is told as such, not as no river.
        ShowWindowError(&Context, QString::fromUtf8(e.what()));
        return false;
    }
    TVyBaseLayers *layers = Context.Map ? Context.Map->Layers() : nullptr;
    TVyBaseLayer *layer = layers ? layers->LayerByName(QStringLiteral("STV027")) : nullptr;
    if (!layer || !Context.View) {
        ShowMessageBox(QString::fromUtf8(SNoMapOrFailure), SWarning, MB_OK | MB_ICONERROR);
        return false;
    }
    // The old selection is cleared before the search, so a failed search leaves nothing selected.
    Context.View->Selection().ClearAndRepaint();
    int found = 0;
    try {
        // The code comes from the table; anything but a plain code finds nothing.
        if (!code.isEmpty() && PlainCode(code)) {
            layer->ClearFilter();
            // The filter is cleared both before and, through the guard, after the loop, so the
            // layer ends up unfiltered whatever happens.
            const TVyScopeExit clear([layer] { layer->ClearFilter(); });
            // For example, code "A1234" gives STV027.ent SCOPE (STV027.R_STREAM LIKE <literal of
            // A1234%>), which matches every centre-line piece whose code begins with A1234. If the
            // expression is rejected, found stays 0.
            if (layer->SetFilterExpression(
                    QStringLiteral("STV027.ent SCOPE (STV027.R_STREAM LIKE ") +
                    QueryTextLiteral(code + u'%') + u')')) {
                for (layer->First(); !layer->Eof(); layer->Next()) {
                    Context.View->Selection().Add(layer, layer->GetRecno());
                    ++found;
                }
            }
        }
    } catch (const std::exception &e) {
        ShowWindowError(&Context, QString::fromUtf8(e.what()));
        return false;
    }
    // A count of zero covers an empty code, a code that is not plain, a rejected filter and a
    // filter with no entities. All of them show the same warning.
    if (found == 0) {
        ShowMessageBox(QString::fromUtf8(SNoSuchRiver), SWarning, MB_OK | MB_ICONERROR);
        return false;
    }
    Context.View->ZoomToSelection();
    return true;
}
