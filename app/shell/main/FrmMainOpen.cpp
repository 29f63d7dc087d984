// Opening a river map: the map document "<name>.VM2" and its database
// "<name>.mdb" in the same folder.
//
// Every check that can fail without changing anything runs first (the
// document exists, the database exists and is a database, the document
// reads); a failure after the map database was switched reconnects the
// previous one. So a failed opening leaves the open map, its connection
// and the application state as they were, and the document is never saved
// over at shutdown unless it was read whole.
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLayout>
#include <QTimer>

#include <exception>
#include <stdexcept>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/PickService.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/settings/RecentFiles.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/storage/database/VyJetFile.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/options/VyLayersOptions.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// The user declined converting the map's database: the opening ends
// without a message.
struct TConversionDeclined {};

void ErrorBox(const QString &text)
{
    ShowMessageBox(text, QString::fromUtf8(SMainCaption), MB_OK | MB_ICONERROR);
}

// The file of that name in folder: the exact name, else the first entry
// matching without regard to case.
QString FindInFolder(const QDir &folder, const QString &name)
{
    if (QFileInfo(folder.filePath(name)).isFile()) return folder.filePath(name);
    for (const QString &entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
    return {};
}

// Reads the document into a scratch map component (read only; the
// layers' own messages are held back, the real opening shows them).
void ProbeDocument(const QString &path)
{
    TVyRecordingDialogs quiet;
    TVyDialogsScope scope(quiet);
    TVyRecordingReporter reports;
    TVyReporterScope reporterScope(reports);
    TVyGIS probe;
    probe.ReadOnly = true;
    probe.SetFileName(path);
    probe.SetActive(true);
    probe.SetActive(false);
    // A file that is not a map document (the storage reports it by its
    // kind and reads on) is refused here, so it is never opened and saved
    // over.
    if (reports.Has(TVyReportKind::NotAMapDocument)) throw std::runtime_error(SNotVyCADFile);
}

class StatusClearer {
public:
    ~StatusClearer() { SetStatusText(QString()); }
};

// Marks the main window as opening a map for the length of a scope; a close
// asked meanwhile is posted again once the opening has ended.
class OpeningScope {
public:
    OpeningScope(TfrmMain &Main, bool &Opening, bool &CloseWaiting)
        : main_(Main), opening_(Opening), closeWaiting_(CloseWaiting), outer_(Opening)
    {
        opening_ = true;
    }
    ~OpeningScope()
    {
        opening_ = outer_;
        if (outer_ || !closeWaiting_) return;
        closeWaiting_ = false;
        QTimer::singleShot(0, &main_, [main = &main_] { main->close(); });
    }
    OpeningScope(const OpeningScope &) = delete;
    OpeningScope &operator=(const OpeningScope &) = delete;

private:
    TfrmMain &main_;
    bool &opening_;
    bool &closeWaiting_;
    const bool outer_;
};

}  // namespace

void TfrmMain::OpenMap(const QString &Path)
{
    // No map opens once the window is closing (an opening posted before the
    // close would reach it from the last boxes' event loops).
    if (closing_) return;
    OpeningScope opening(*this, opening_, closeWaiting_);
    SetStatusText(QString::fromUtf8(SMapLoading));
    if (!QFileInfo(Path).isFile()) {
        ErrorBox(QString::fromUtf8(SMapFileMissing));
        return;
    }
    StatusClearer clearStatus;
    TAppState &state = AppState();
    const TAppState before = state;
    const QFileInfo doc(Path);
    const QString mapName = doc.fileName().left(std::max<qsizetype>(0, doc.fileName().size() - 4));
    const QString database = FindInFolder(doc.absoluteDir(), mapName + QStringLiteral(".mdb"));
    if (database.isEmpty()) {
        ErrorBox(QString::fromUtf8(SMapDataMissing));
        return;
    }
    if (!DM) {
        ErrorBox(QStringLiteral("The data module does not exist."));
        return;
    }
    const QString previousDatabase = DM->dBase.Connected() ? DM->dBase.FileName() : QString();
    bool switched = false;
    bool changedByOpening = false;
    // Back to the state and database from before the opening (the pick
    // ended when the work windows closed stays ended).
    auto restore = [&] {
        const uint8_t mapMode = state.MapMode;
        state = before;
        state.MapMode = mapMode;
        if (switched && !previousDatabase.isEmpty()) {
            try {
                DM->ConnectMap(previousDatabase);
            } catch (const std::exception &) {
                DM->DisconnectMap();
            }
        } else if (switched) {
            DM->DisconnectMap();
        }
    };
    try {
        if (DatabaseFormat(database) == TVyDatabaseFormat::Unknown)
            throw std::runtime_error(
                QStringLiteral("Unrecognized database format '%1'.").arg(database).toStdString());
        ProbeDocument(Path);

        state.MapFileName = Path;
        state.MapName = mapName;
        state.CurrentRiverCode = QStringLiteral("%");
        state.ApprovalRiverCode = QStringLiteral("%");

        // The work windows of the map open now close before it does, the
        // hidden ones that wait for a pick included, and the pick that is
        // left (one of no window) ends: no click on the new map runs a
        // search of the old one.
        if (!CloseWorkWindows(this)) {
            restore();
            return;
        }
        pick_->EndActivePick();

        // The map database and its rivers.
        switched = true;
        if (!DM->ConnectMap(database)) throw TConversionDeclined();
        QStringList codes, names;
        DM->LoadRiverLists(codes, names);

        // The map document.
        VyCmdLine1->Clear();
        VyDrawBox1->SetGIS(nullptr);
        VyGIS1->SetActive(false);
        VyGIS1->SetFileName(Path);
        // Read-only is the new document's own (its files decide), not the
        // previous map's.
        VyGIS1->ReadOnly = false;
        try {
            VyGIS1->SetActive(true);
            changedByOpening = VyGIS1->Modified();
        } catch (...) {
            // Half read: never saved over at shutdown.
            VyGIS1->SetActive(false);
            VyGIS1->SetFileName(QString());
            VyDrawBox1->SetGIS(VyGIS1);
            throw;
        }
        VyDrawBox1->SetGIS(VyGIS1);
        RiverCodes = codes;
        RiverNames = names;
    } catch (const TConversionDeclined &) {
        // The user said no to converting the database: nothing to tell.
        restore();
        return;
    } catch (const std::exception &e) {
        restore();
        ShowErrorBox(e);
        return;
    }

    if (OnAttachIndexPanel) OnAttachIndexPanel();

    // Layer display options beside the document.
    if (!LayersOptions) LayersOptions = std::make_unique<TVyLayersOptions>();
    LayersOptions->Clear();
    try {
        const QFileInfo gis(VyGIS1->FileName());
        LayersOptions->LoadFromFile(
            gis.absoluteDir().filePath(gis.completeBaseName() + QStringLiteral(".opt")));
    } catch (const std::exception &e) {
        LayersOptions->Clear();
        ShowErrorBox(e);
    }

    AddRecentFile(*recentMenu_, Path, [this](const QString &p) {
        if (QFileInfo(p).isFile()) OpenMap(p);
    });
    if (OnRefreshLayerPanel) OnRefreshLayerPanel();
    state.MapOpened = true;

    // The panels, tabbed on the left, the layer panel first.
    for (QDockWidget *dock : {layerDock_, indexDock_})
        if (dock->widget()) dock->show();
    if (layerDock_->widget()) layerDock_->raise();

    // The view takes its new size before it fits the map.
    if (layout()) layout()->activate();
    VyDrawBox1->ZoomToExtension();
    setWindowTitle(QString::fromUtf8(SMainCaption) + QStringLiteral(" - ") + state.MapName);
    // What the program sets up for the session (the layer panel locks
    // every layer, the view fits the map) is no change of the map or its
    // layers: only what is done from here on is saved at exit.
    if (!changedByOpening) {
        for (int i = 0; i < VyGIS1->Layers()->Count(); ++i)
            VyGIS1->Layers()->Items(i)->SetModified(false);
        VyGIS1->SetModified(false);
    }
    // Open elsewhere (read-only here) or not read cleanly: told once.
    for (const QString &notice : VyGIS1->OpenNotices())
        ShowMessageBox(notice, QString::fromUtf8(SMainCaption), MB_OK | MB_ICONWARNING);
}
