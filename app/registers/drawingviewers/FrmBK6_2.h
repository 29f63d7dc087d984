// The cross-section viewer ("횡단도 조회"): the drawings of [CROSS] for the
// chosen river, "위치검색" finds the section's station on the map (layer
// STV029), and OpenAtStation opens the section of a station.
//
// Hand-over keys (OpenWithKeys, window "frmBK6_2"), in this order:
//   0 river code (R_STREAM; not used to choose the row: the first row of
//     the list as ordered whose station label matches is opened),
//   1 station main number (ST_BON),
//   2 station sub number (ST_BU),
// making the station text main "+" sub.
#pragma once

#include "app/registers/drawingviewers/DrawingViewer.h"
#include "app/shell/kit/HandOver.h"

class TfrmBK6_2 : public TDrawingViewer, public TKeyedWindow {
public:
    explicit TfrmBK6_2(TWorkContext &Context);

    void List() override;
    // Opens the section whose label (DISCRIPT) equals the trimmed station
    // text; false when nothing was opened.
    bool OpenAtStation(const QString &Station);
    bool OpenWithKeys(const QStringList &Keys) override;
    void spbLocationClick() override;

protected:
    void AfterLoad() override { spbLocationClick(); }
};
