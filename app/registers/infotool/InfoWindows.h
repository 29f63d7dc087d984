// The six information windows of the info tool by form name:
// frmInfoStv12 (levees), frmInfoStv13 (revetments), frmInfoStv14
// (appurtenances), frmInfoStv17 (river zones and the like), frmInfoStv23
// (cadastral parcels) and frmInfoStv29 (survey stations).
#pragma once

#include <QString>
#include <QStringList>

class TInfoWindow;
struct TWorkContext;

// The form names, in the order above.
const QStringList &InfoWindowNames();
// The open window of that name, else a new one; none for another name.
TInfoWindow *InfoWindow(TWorkContext &Context, const QString &Name);
