// A scene for the editing commands, driven with real input: a view and its
// command line in one window, the layers BASE (twelve squares, records
// 1..12: side 80 at steps of 100 from the origin; a line, record 13, from
// (20, 300) to (380, 300); a point, record 14, at (390, 150)) and LOCKED
// (one square from (200, 200) to (240, 240), locked after it is written),
// BASE being current. Mouse points are sent inside the view's client area.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <vector>

#include "framework/model/system/VyDialogs.h"
#include "framework/view/tests/support/VyViewTestMap.h"

class TVyCmdLine;
class TVyDrawBox;

struct TVyEditTestScene {
    TVyEditTestScene();
    ~TVyEditTestScene();

    // The widget point of a world point (client area offset included).
    QPoint At(double x, double y) const;
    void Click(double x, double y, Qt::KeyboardModifiers m = {});
    void MoveTo(double x, double y);
    // Types text into the command line and presses Enter.
    void Type(const QString &text);
    void Key(Qt::Key key);
    // The record's entity as its stream bytes.
    static QByteArray Bytes(TVyBaseLayer *layer, int32_t recno);
    // The record's points (its drawn points for generated kinds).
    static std::vector<TVyPoint> Points(TVyBaseLayer *layer, int32_t recno);
    void Select(TVyBaseLayer *layer, int32_t recno);
    QString Prompt() const;

    struct TApp {
        TApp() { EnsureWidgetTestApp(); }
    } app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    QWidget window;
    TVyLayer *base = nullptr;
    TVyLayer *locked = nullptr;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
    std::vector<QString> status;
};
