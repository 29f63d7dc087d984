// The cadastral overlay window (frmAL7, "지적도연산"): the parcels of STV023
// that a river-district zone or a polygon drawn on the map touches, with
// each parcel's whole area, the part inside and the share, and totals. The
// area is record 1 of SELTEMP.
#pragma once

#include "app/registers/analyses/AnalysisWindow.h"
#include "app/registers/analyses/CadastralOverlay.h"
#include "framework/storage/database/VyDatabase.h"

class QComboBox;
class QListWidget;
class QProgressBar;
class QTableWidget;
class TDataGrid;
class TQueryTableModel;

class TfrmAL7 : public TAnalysisWindow {
public:
    explicit TfrmAL7(TWorkContext &Context);

    // The overlay on record 1 of the named layer (SELTEMP).
    void RunOverlay(const QString &LayerName);
    // The zone of a row of the zone list becomes the area.
    void ChooseZone(int Row);
    void RunClick();
    void LineClick();
    const TOverlayResult &Result() const { return result_; }
    TQueryTableModel *Zones() const { return zones_; }

protected:
    void CloseQueries() override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void TypeChange();
    void ClearResult();
    void ResultDoubleClick(int Row);

    TVyQuery qryDistrict;
    QComboBox *cbxType = nullptr;
    TDataGrid *dgrdDistrict = nullptr;
    TQueryTableModel *zones_ = nullptr;
    QTableWidget *sgrdResult = nullptr;
    QListWidget *lbxSCode = nullptr;
    QProgressBar *pbar = nullptr;
    TOverlayResult result_;
};

// The layer holding the zones of a zone kind name; empty for other kinds.
QString ZoneLayerOfKind(const QString &KindName);
