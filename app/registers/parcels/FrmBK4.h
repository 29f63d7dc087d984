// The parcel-number register "구역의 지번조서": the parcels of the river
// district (JIBUN) with their address, number, land category, areas and
// owner, searched by river, mountain-parcel flag, parcel number, land
// category and the four-level address cascade; printed on "구역의 지번외
// 조서"; a parcel found on the map (STV023); the annexed cadastral drawing
// viewer opened for the parcel's map sheet with the keys
// {river name (하천명), sheet serial (the parcel's MAP_CODE)}.
//
// Parcels whose sub-number is null or whose area code has no DONG row are
// listed like the others (with empty area names) when their criteria are
// not restricted.
#pragma once

#include <QHash>

#include "app/shell/kit/RegisterWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TfrmBK4 : public TRegisterWindow {
public:
    explicit TfrmBK4(TWorkContext &Context);

    QCheckBox *MountainBox() const { return san_; }
    QLineEdit *MainNumberEdit() const { return bon_; }
    QLineEdit *SubNumberEdit() const { return bu_; }
    QComboBox *KindCombo() const { return kind_; }
    // 0 province, 1 city/county/district, 2 town, 3 village.
    QComboBox *AreaCombo(int Level) const { return area_[Level]; }
    QToolButton *SearchButton() const { return search_; }
    QToolButton *DrawingButton() const { return dxf_; }

    // Runs the search with the criteria as they stand ("검 색").
    void Search();
    // The criteria's parameter values as the last search set them.
    const QHash<QString, QString> &Criteria() const { return criteria_; }

protected:
    void PageSearched(int Index, bool Open) override;

private:
    void FillArea(int Level);
    void AreaChanged(int Level);
    void TakeCriteria();
    void OpenDrawing();

    QCheckBox *san_ = nullptr;
    QLineEdit *bon_ = nullptr;
    QLineEdit *bu_ = nullptr;
    QComboBox *kind_ = nullptr;
    QComboBox *area_[4] = {};
    QToolButton *search_ = nullptr;
    QToolButton *dxf_ = nullptr;
    QHash<QString, QString> criteria_;
    bool reopening_ = false;
};
