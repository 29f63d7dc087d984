/*
 * Carries script statements to the command line and to the map of one view. Point statements reach
 * the command line only when one was given. Number or text input is written into the target action
 * only while its alive flag is still set. Map statements go through the view's map to its current
 * layer and that layer's table, and NEWLAYER names pass through ConfinedLayerName before any layer
 * is made. EscapePressed drains the event queue under a temporary application-wide filter that
 * eats the window's key events.
 */
#include "framework/view/cmdline/VyCmdLineScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFileInfo>

#include <optional>

#include "framework/model/core/VyErrors.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyPathResolver.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/languages/script/ScrEntityArgs.h"
#include "framework/model/entities/VyPreviewEntity.h"

namespace {

// Swallows the key events of one window while the queue is emptied, and
// notes an Esc press among them.
class TKeyTaker : public QObject {
public:
    // Only widgets whose top-level window is this one lose their key events; other windows keep
    // theirs.
    explicit TKeyTaker(QWidget *window) : window_(window) {}
    bool Escape = false;

protected:
    // Returning true swallows the event. ShortcutOverride is taken too, so a key held in the queue
    // cannot fire a shortcut. Non-key events pass through, so painting and mouse events are still
    // handled while the queue empties.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != window_) return false;
        if (t == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            Escape = true;
        return true;
    }

private:
    QWidget *window_;
};

}  // namespace

TVyCmdLineScrContext::TVyCmdLineScrContext(TVyBaseDrawBox *view, TVyCmdLine *cmdLine,
                                           TVyAction *target)
    : view_(view), cmdLine_(cmdLine), target_(target)
{
    // Without a target no flag is held, so TargetAlive stays false and input statements are
    // dropped.
    if (target_) targetAlive_ = target_->AliveFlag();
}

TVyBaseGIS *TVyCmdLineScrContext::Map() const
{
    return view_ ? view_->GIS() : nullptr;
}

bool TVyCmdLineScrContext::TargetAlive() const
{
    // All three must hold: a target, a flag, and the flag still set. A null flag counts as a
    // finished target.
    return target_ && targetAlive_ && *targetAlive_;
}

void TVyCmdLineScrContext::SendPoint(const TVyPoint &point)
{
    if (cmdLine_) cmdLine_->SendPoint(point);
}

void TVyCmdLineScrContext::SendRelativePoint(double dx, double dy)
{
    if (cmdLine_) cmdLine_->SendRelativePoint(dx, dy);
}

void TVyCmdLineScrContext::SendPolarPoint(double distance, double angle)
{
    if (cmdLine_) cmdLine_->SendPolarPoint(distance, angle);
}

void TVyCmdLineScrContext::SendVector(const TVyVector &points)
{
    if (cmdLine_) cmdLine_->SendVector(points);
}

void TVyCmdLineScrContext::SetInputNumber(double value)
{
    if (!TargetAlive()) return;
    // The kind tells the action which of InputNumber and InputString to read; the other is left as
    // it was.
    target_->InputNumber = value;
    target_->InputKind = ikNumber;
}

void TVyCmdLineScrContext::SetInputString(const QString &text)
{
    if (!TargetAlive()) return;
    target_->InputString = text;
    target_->InputKind = ikText;
}

bool TVyCmdLineScrContext::AddEntity(TVyEntity &entity)
{
    TVyBaseGIS *map = Map();
    TVyBaseLayer *layer = map ? map->CurrentLayer() : nullptr;
    if (!layer) return false;
    // The extent is brought up to date before the layer is given the entity. False is returned,
    // with the entity untouched, when the view has no map or the map has no current layer.
    entity.UpdateExtension();
    layer->AddEntity(&entity);
    return true;
}

void TVyCmdLineScrContext::RepaintRect(const TVyRect &box)
{
    if (view_) view_->RepaintRect(box);
}

void TVyCmdLineScrContext::WriteAttribute(const QString &field, const QString &value)
{
    TVyBaseGIS *map = Map();
    TVyBaseLayer *layer = map ? map->CurrentLayer() : nullptr;
    TVyBaseTable *table = layer ? layer->GetDBTable() : nullptr;
    if (!table) return;
    // The value goes into the current record of the current layer's table, which is put into edit,
    // written and posted in one step; with no table the call does nothing.
    table->Edit();
    table->StringPut(field, value);
    table->Post();
}

QString ConfinedLayerName(TVyBaseGIS &map, const QString &name)
{
    QString local = name;
    // Backslashes become slashes so that stored Windows names are tested the same way as local
    // ones.
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto refuse = [&] {
        return EVyError(("Path is outside its folder: " + name).toStdString());
    };
    // A bare . or .. has no slash and would otherwise pass as a plain name below, so it is refused
    // first, ignoring blanks around it.
    if (local.trimmed() == QLatin1String(".") || local.trimmed() == QLatin1String(".."))
        throw refuse();
    // The name is returned unchanged, not in its slash form: "roads" stays "roads", while
    // "sub\roads" or "C:roads" must be confined.
    if (!local.contains(QLatin1Char('/')) && !local.contains(QLatin1Char(':'))) return name;
    // Without a document file there is no folder to confine the path to.
    if (map.FileName().isEmpty()) throw refuse();
    const QString mapFolder = QFileInfo(map.FileName()).absolutePath();
    QStringList roots{mapFolder};
    if (!map.LayersSubdir.isEmpty()) {
        QString sub = map.LayersSubdir;
        sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
        roots << QDir(mapFolder).absoluteFilePath(sub);
    }
    // A local absolute path stays as given; stored (Windows) forms are
    // looked up inside the map's folder.
    const QString resolved =
        QDir::isAbsolutePath(local) ? local : ResolveStoredPath(name, mapFolder);
    // The first root that accepts the path gives the answer; the map's own folder is tried before
    // its layer folder.
    for (const QString &root : roots)
        if (std::optional<QString> p = ConfinePath(resolved, root)) return *p;
    throw refuse();
}

void TVyCmdLineScrContext::CreateLayer(const QString &name, const QStringList *fieldLines)
{
    TVyBaseGIS *map = Map();
    if (!map || !map->Layers()) return;
    const QString path = ConfinedLayerName(*map, name);
    // Only a TVyLayers store takes the field lines; other stores get a layer with just the path,
    // and the lines go unused. A refused name raises EVyError before any layer is made.
    if (auto *layers = dynamic_cast<TVyLayers *>(map->Layers()))
        layers->CreateLayer(path, fieldLines ? *fieldLines : QStringList());
    else
        map->CreateLayer(path);
}

void TVyCmdLineScrContext::SetCurrentLayerByName(const QString &name)
{
    if (TVyBaseGIS *map = Map()) map->SetCurrentLayerByName(name);
}

TVyGrapher *TVyCmdLineScrContext::Grapher()
{
    return view_ ? &view_->Grapher() : nullptr;
}

std::unique_ptr<TVyEntity> TVyCmdLineScrContext::CreatePreview(const TVyScrEntityArgs &args)
{
    auto *page = dynamic_cast<TVyPreviewBox *>(view_);
    if (!page || args.points.size() < 2) return nullptr;
    // Two points frame the entity. Argument 0 goes to its constructor, 1 and 2 are the plotted and
    // drawing units, and 3 is the print-frame flag.
    auto frame = std::make_unique<TVyPreviewEntity>(args.points[0], args.points[1], 0, args.Int(0));
    frame->SetPlottedUnits(args.Float(1));
    frame->SetDrawingUnits(args.Float(2));
    frame->SetPrintFrame(args.Flag(3));
    frame->SetPaperUnits(uint8_t(page->PaperUnits()));
    // The window written with the frame is the one it shows, so a page
    // written as script text reads back the same.
    frame->SetMapWindow({args.Float(4), args.Float(5), args.Float(6), args.Float(7)});
    return frame;
}

bool TVyCmdLineScrContext::EscapePressed()
{
    if (!view_ || !QCoreApplication::instance()) return false;
    // The filter lives on the stack, so it is removed on every way out. That includes an exception
    // from an event handler, which is rethrown after removal.
    TKeyTaker taker(view_->window());
    QCoreApplication::instance()->installEventFilter(&taker);
    try {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } catch (...) {
        QCoreApplication::instance()->removeEventFilter(&taker);
        throw;
    }
    QCoreApplication::instance()->removeEventFilter(&taker);
    return taker.Escape;
}
