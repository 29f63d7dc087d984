/*
 * Turns one map selection into an information window. InfoKeys reads three keys from the selected
 * record, according to the info layer code in AppState, and that code picks the window that opens
 * with those keys. Parcels (STV023) go through ShowParcel instead. ShowParcel opens the register
 * window when the parcel already has a lot number and otherwise offers the parcel entry window.
 */
#include "app/registers/infotool/InfoDispatch.h"

#include <QWidget>

#include "app/registers/infotool/FrmInsertJibun.h"
#include "app/registers/infotool/InfoWindow.h"
#include "app/registers/infotool/InfoWindows.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/database/VyDatabase.h"

namespace {

const QString SNoResult = QStringLiteral("검색 결과가 없습니다!");

QString FieldText(TVyBaseTable &Table, const char *Field)
{
    const QString name = QString::fromLatin1(Field);
    // A field the table lacks yields an empty string instead of being looked up.
    return Table.FieldNo(name) > 0 ? Table.FieldGet(name).trimmed() : QString();
}

bool Is(const QString &Code, const char *Wanted)
{
    // The comparison ignores case, so "stv012" matches STV012.
    return Code.compare(QLatin1String(Wanted), Qt::CaseInsensitive) == 0;
}

// The form name of the window for a layer code.
QString WindowFor(const QString &Code)
{
    if (Is(Code, "STV012")) return QStringLiteral("frmInfoStv12");
    if (Is(Code, "STV013")) return QStringLiteral("frmInfoStv13");
    if (Is(Code, "STV014") || Is(Code, "STV016")) return QStringLiteral("frmInfoStv14");
    if (Is(Code, "STV017") || Is(Code, "STV018") || Is(Code, "STV019") || Is(Code, "STV020"))
        return QStringLiteral("frmInfoStv17");
    if (Is(Code, "STV023")) return QStringLiteral("frmInfoStv23");
    // Every other code, including STV029 and unknown codes, falls through to frmInfoStv29.
    return QStringLiteral("frmInfoStv29");
}

void ShowWindow(TWorkContext &Context, const QString &Name, const QStringList &Keys)
{
    TInfoWindow *w = InfoWindow(Context, Name);
    if (!w) return;
    // A window that finds nothing for the keys is closed, and a no-result message is shown
    // instead.
    if (w->OpenWithKeys(Keys)) {
        w->show();
        w->raise();
        return;
    }
    w->close();
    if (Context.Reporter) Context.Reporter->Info(SNoResult);
}

// Rows of JIBUN for the parcel's keys whose main number is set.
int RegisteredLots(TWorkContext &Context, const QString &River, const QString &Serial)
{
    // Uses the shared temporary query. It is closed first so no earlier statement stays open, and
    // closed again after the count is read.
    TVyQuery &q = Context.Data->qryTemp;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM JIBUN WHERE R_STREAM = :R_STREAM AND "
                            "S_CODE = :S_CODE AND BON IS NOT NULL"));
    q.SetParam(0, River);
    q.SetParam(1, Serial);
    q.Open();
    const int n = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("N")).toInt();
    q.Close();
    return n;
}

void ShowParcel(TWorkContext &Context, TVyBaseLayer &Layer, int RecNo, const QStringList &K)
{
    // K is InfoKeys' STV023 result: river, serial and main number. A serial of this value gets a
    // message and no window.
    if (K[1] == QLatin1String("9999999999")) {
        if (Context.Reporter) Context.Reporter->Info(QStringLiteral("지번조서 미발급 지역입니다!"));
        return;
    }
    // The register window opens when the map record has a main number other than empty or "0", or
    // the register has a row with BON set. A BON_BUN of "0" with no such row leads to the entry
    // offer.
    if ((!K[2].isEmpty() && K[2] != QLatin1String("0")) ||
        RegisteredLots(Context, K[0], K[1]) > 0) {
        ShowWindow(Context, QStringLiteral("frmInfoStv23"), {K[0], K[1]});
        return;
    }
    if (Context.Reporter && Context.Reporter->Confirm(QStringLiteral(
                                "데이터가 구축되지 않았습니다. 지금 입력하시겠습니까?")))
        OpenParcelEntry(Context, K[0], K[1], Layer.Name(), RecNo);
}

}  // namespace

QStringList InfoKeys(TVyBaseLayer &Layer, int RecNo, const QString &LayerCode)
{
    TVyBaseTable *table = Layer.GetDBTable();
    // Three keys are always returned, all empty when the layer has no table, so callers can index
    // 0 to 2.
    if (!table) return {QString(), QString(), QString()};
    table->SetRecNo(RecNo);
    if (Is(LayerCode, "STV023"))
        return {FieldText(*table, "R_STREAM"), FieldText(*table, "S_CODE"),
                FieldText(*table, "BON_BUN")};
    if (Is(LayerCode, "STV029")) {
        // A station drawn without a sub-number lies on the main number.
        const QString sub = FieldText(*table, "ST_BU");
        return {FieldText(*table, "R_STREAM"), FieldText(*table, "ST_BON"),
                sub.isEmpty() ? QStringLiteral("0") : sub};
    }
    return {FieldText(*table, "R_STREAM"), FieldText(*table, "F_CODE"),
            FieldText(*table, "S_CODE")};
}

void ShowInfoForEntity(TWorkContext &Context, TVyBaseLayer *Layer, int RecNo)
{
    if (!Layer || !Context.Data) return;
    // The layer's session lock is set before the keys are read.
    if (Layer->LayerInfo()) Layer->LayerInfo()->SetSessionLocked(true);
    const QString code = AppState().InfoLayerCode;
    const QStringList keys = InfoKeys(*Layer, RecNo, code);
    if (Is(code, "STV023"))
        ShowParcel(Context, *Layer, RecNo, keys);
    else
        ShowWindow(Context, WindowFor(code), keys);
}
