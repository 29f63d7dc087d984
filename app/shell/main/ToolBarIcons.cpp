/*
 * Maps a tool-bar action's object name to its icon through the one table kIcons. Each row gives a
 * theme name and the file name of a bundled SVG under :/icons. Row finds the row for a name,
 * ToolBarIcon builds the icon with the theme first and the bundled drawing as fallback, and
 * ApplyToolBarIcons gives each action of a bar its icon and switches the bar to icons only.
 */
#include "app/shell/main/ToolBarIcons.h"

#include <QAction>
#include <QFile>
#include <QToolBar>

namespace {

// One row per action; an empty Theme means no theme lookup, so only the bundled drawing can serve.
struct TIconRow {
    const char *Action;
    const char *Theme;     // freedesktop icon name
    const char *Fallback;  // the program's own drawing (resources/icons)
};

const TIconRow kIcons[] = {
    {"actOpen", "document-open", "document-open"},
    {"actZoomAll", "zoom-fit-best", "zoom-fit-best"},
    {"actZoomIn", "zoom-in", "zoom-in"},
    {"actZoomOut", "zoom-out", "zoom-out"},
    {"actZoomWin", "zoom-select", "zoom-select"},
    {"actRealTimeZoom", "", "zoom-realtime"},
    {"actPan", "transform-move", "transform-move"},
    {"actZoomPrevious", "go-previous", "go-previous"},
    {"actFixedZoomOut", "", "zoom-out-fixed"},
    {"actFixedZoomIn", "", "zoom-in-fixed"},
    {"actMeasure", "", "measure"},
    {"tbInfo", "dialog-information", "dialog-information"},
    {"tbFindPlace", "edit-find", "edit-find"},
    {"tbParcel", "", "find-parcel"},
    {"tbLayerOptions", "document-properties", "document-properties"},
};

// Linear search by exact, case-sensitive object name; null for an action not in the table.
const TIconRow *Row(const QString &ActionName)
{
    for (const TIconRow &r : kIcons)
        if (ActionName == QLatin1String(r.Action)) return &r;
    return nullptr;
}

}  // namespace

QString ToolBarIconName(const QString &ActionName)
{
    const TIconRow *r = Row(ActionName);
    return r ? QString::fromLatin1(r->Theme) : QString();
}

QIcon ToolBarIcon(const QString &ActionName)
{
    const TIconRow *r = Row(ActionName);
    if (!r) return {};
    const QString own = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(r->Fallback));
    // The bundled file is used only when it exists in the resources, else the fallback is a null
    // icon.
    const QIcon fallback = QFile::exists(own) ? QIcon(own) : QIcon();
    if (*r->Theme == 0) return fallback;
    return QIcon::fromTheme(QString::fromLatin1(r->Theme), fallback);
}

void ApplyToolBarIcons(QToolBar &Bar)
{
    Bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction *a : Bar.actions()) {
        if (a->isSeparator()) continue;
        const QIcon icon = ToolBarIcon(a->objectName());
        if (icon.isNull()) {
            // Nothing to show but the caption.
            a->setIcon(QIcon());
            continue;
        }
        // A tool tip that is empty or only repeats the icon text becomes the action's text, so the
        // caption hidden by the icon-only style still shows on hover.
        if (a->toolTip().isEmpty() || a->toolTip() == a->iconText()) a->setToolTip(a->text());
        a->setIcon(icon);
    }
}
