/*
 * Runs the map-history command. The menu entry starts a pick that makes only the STV012 layer
 * selectable and arms the levee-history map mode. The pick's callback defers to SaveLeveeHistory,
 * which reads the picked record's levee fields and asks for confirmation. It then saves the view
 * as a JPEG and runs the history dialog modally. The pick handle is kept in one function-static
 * slot, and EndPick clears the selection and releases it once a levee has been handled, whether it
 * was stored or not.
 */
#include "app/registers/leveehistory/LeveeHistory.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "app/registers/leveehistory/FrmET3.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyTempFiles.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const QString SLeveeLayer = QStringLiteral("STV012");

// The record's texts of the levee fields; false when the table lacks one.
bool LeveeFields(TVyBaseLayer &Layer, int RecNo, QString &River, QString &FCode, QString &SCode,
                 QString &Name)
{
    // Record numbers start at 1 here, so zero or a negative RecNo counts as no record.
    TVyBaseTable *table = Layer.GetDBTable();
    if (!table || RecNo <= 0) return false;
    // Only these three fields are required; R_STREAM is optional and comes back empty when the
    // table lacks it.
    for (const char *f : {"F_CODE", "S_CODE", "STV012_NAM"})
        if (table->FieldNo(QLatin1String(f)) <= 0) return false;
    // This moves the table's current record, so the field reads below come from the picked row.
    table->SetRecNo(RecNo);
    auto text = [table](const char *f) {
        return table->FieldNo(QLatin1String(f)) > 0 ? table->FieldGet(QLatin1String(f)).trimmed()
                                                    : QString();
    };
    River = text("R_STREAM");
    FCode = text("F_CODE");
    SCode = text("S_CODE");
    Name = text("STV012_NAM");
    return true;
}

// The menu command's pick: it belongs to no window, so it lives here until
// one levee has been handled or another pick replaces it.
TPickHandle &LeveePick()
{
    // One handle for the whole program: a new Start replaces the previous pick, and reset ends it.
    static TPickHandle pick;
    return pick;
}

void EndPick(TWorkContext &Context)
{
    if (Context.View) Context.View->Selection().ClearAndRepaint();
    LeveePick().reset();
}

}  // namespace

QString LeveeMapImageFile()
{
    const QString folder = PrivateTempFolder();
    // The file name is fixed, so every save overwrites the previous scratch image.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("SaveMap.JPG"));
}

void StartLeveeHistoryPick(TWorkContext &Context)
{
    if (Context.SetStatusText) Context.SetStatusText(QStringLiteral("제방이력저장"));
    if (Context.Reporter) Context.Reporter->Info(QStringLiteral("저장할 제방을 선택하세요!"));
    if (Context.Links) {
        // All layers are made unselectable first, so the only layer that stays pickable is STV012,
        // if the map has it.
        Context.Links->SetAllLayersSelectable(false);
        TVyBaseLayers *layers = Context.Map ? Context.Map->Layers() : nullptr;
        if (TVyBaseLayer *levees = layers ? layers->LayerByName(SLeveeLayer) : nullptr;
            levees && levees->LayerInfo()) {
            levees->LayerInfo()->SetSelectable(true);
            levees->LayerInfo()->SetSessionLocked(false);
        }
    }
    if (Context.RefreshLayerPanel) Context.RefreshLayerPanel();
    if (Context.CmdLine) Context.CmdLine->Clear();
    if (Context.Pick) {
        TWorkContext *c = &Context;
        TPickRequest pick;
        pick.MapMode = mmLeveeHistory;
        pick.Selected = [c](TVyBaseLayer *layer, int recno) {
            // The box and the window wait until the view has finished the
            // click that selected the levee.
            QTimer::singleShot(0, c->View,
                               [c, layer, recno] { SaveLeveeHistory(*c, layer, recno); });
        };
        LeveePick() = Context.Pick->Start(std::move(pick));
    }
}

void SaveLeveeHistory(TWorkContext &Context, TVyBaseLayer *Layer, int RecNo)
{
    // The pick is ignored when nothing is selected or the map mode has left levee history, for
    // example after another command took over.
    if (!Context.View || Context.View->Selection().Count() == 0 || !Layer) return;
    if (AppState().MapMode != mmLeveeHistory) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString river, fcode, scode, name;
    const bool levee = LeveeFields(*Layer, RecNo, river, fcode, scode, name);
    QApplication::restoreOverrideCursor();
    if (!levee) {
        if (Context.Reporter)
            Context.Reporter->Info(
                QStringLiteral("제방객체에 문제가 있거나 제방이 아닙니다. 다시선택하세요!"));
        // A bad pick keeps the selection and the pick, so the user can simply click another levee.
        return;  // the pick stays armed
    }
    const int answer =
        ShowMessageBox(u'[' + name + QStringLiteral("]제방이 선택되었습니다. 저장 하겠습니까?"),
                       QStringLiteral("확인"), MB_OKCANCEL | MB_ICONQUESTION);
    // Cancelling the confirmation still ends the pick below; only OK saves the image and opens the
    // dialog.
    if (answer == IDOK) {
        const QString image = LeveeMapImageFile();
        if (image.isEmpty()) {
            ShowErrorBox(QStringLiteral("SaveMap.JPG"));
        } else {
            // The view is saved before the dialog opens, so the image shows the map with the levee
            // still selected.
            Context.View->SaveAsJPEG(image);
            TfrmET3 window(Context, image);
            window.Setup(fcode, scode, river);
            window.exec();
        }
    }
    EndPick(Context);
}

// The hidden menu item of "입력/편집": a command that starts the pick; the
// history window opens from the pick, so the entry makes no window.
namespace {

TWindowEntry LeveeHistoryEntry()
{
    TWindowEntry e;
    e.Name = QStringLiteral("mnuMapSave");
    e.Menus = {QStringLiteral("입력/편집|제방이력저장")};
    e.Hidden = true;
    e.Command = true;
    // A command entry opens no window, so the factory starts the pick and returns nullptr.
    e.Factory = [](TWorkContext &c) -> QWidget * {
        StartLeveeHistoryPick(c);
        return nullptr;
    };
    return e;
}

}  // namespace

USTRAVI_REGISTER_WINDOW_ENTRY(LeveeHistoryEntry())
