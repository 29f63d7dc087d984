// Hand-overs between work windows that do not know each other's classes:
// the window opened implements TKeyedWindow and takes the keys the opener
// passes (a station, a parcel's keys, a levee's keys ...). The keys'
// meaning is the receiving window's, written beside its implementation.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;
struct TWorkContext;

class TKeyedWindow {
public:
    virtual ~TKeyedWindow() = default;
    // Shows what the keys name; false when the keys name nothing (the
    // window has said so to the user).
    virtual bool OpenWithKeys(const QStringList &Keys) = 0;
};

// Opens the registered window Name through the context and passes it the
// keys; the window, or none when it is not registered or takes no keys.
QWidget *OpenWindowWithKeys(TWorkContext &Context, const QString &Name, const QStringList &Keys);
