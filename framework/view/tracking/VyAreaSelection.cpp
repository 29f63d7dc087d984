/*
 * Runs the two area searches used by the selecting actions: records in a frame and records within
 * a closed entity. Each search walks the layers, narrows each layer to the search rectangle with
 * TFilterScope, tests each record exactly, and marks hits through Mark. Mark unselects instead of
 * selecting when Alt was held as the search began. TSearchScope batches the selection's change
 * notices and shows the wait cursor for the whole search. The frame search also polls input
 * through TEscWatch so Esc can stop it, with other input held back until it ends.
 */
#include "framework/view/tracking/VyAreaSelection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyWorldRects.h"

namespace {

// Holds the selection's change events and shows the busy cursor for the
// length of a search, whatever ends it.
struct TSearchScope {
    TVySelection &Selection;
    explicit TSearchScope(TVySelection &selection) : Selection(selection)
    {
        Selection.BeginUpdate();
        // The cursor is overridden only when a widget application exists; the destructor checks
        // the same thing, so override and restore stay paired.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TSearchScope()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
        Selection.EndUpdate();
    }
};

// Sets the layer's spatial filter and buffering for one walk and undoes them in reverse order
// however the walk ends, including by exception.
struct TFilterScope {
    TVyBaseLayer &Layer;
    TFilterScope(TVyBaseLayer &layer, const TVyRect &box) : Layer(layer)
    {
        Layer.SetGraphicFilter(0, box);
        Layer.First();
        Layer.StartBuffering();
    }
    ~TFilterScope()
    {
        Layer.EndBuffering();
        Layer.CancelFilter();
    }
};

// Reads the live keyboard state rather than a queued event, so Alt counts as held at the moment
// the search starts.
bool AltHeld()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

// Containment includes touching edges: inner (1,1,2,2) is inside outer (0,0,2,2). Both rectangles
// must be ordered.
bool Inside(const TVyRect &inner, const TVyRect &outer)
{
    return inner.X1 >= outer.X1 && inner.X2 <= outer.X2 && inner.Y1 >= outer.Y1 &&
           inner.Y2 <= outer.Y2;
}

// Kinds in the view's no-pick filter are never selected, and vector texts are skipped while the
// preferences hide texts.
bool Counts(TVyBaseDrawBox &view, TVyEntityID kind)
{
    if (view.NoPickFilter.Contains(kind)) return false;
    if ((kind == idJustifVectText || kind == idFittedVectText) && !GlobalPreferences().ShowTexts)
        return false;
    return true;
}

void Mark(TVySelection &selection, bool unselect, TVyBaseLayer *layer, int32_t recno)
{
    if (unselect)
        selection.Unselect(layer, recno);
    else
        selection.Add(layer, recno);
}

// Looks at the waiting input now and then while a search runs: an Esc key
// press stops the search (and is taken out of the queue); other input,
// timers and update requests met meanwhile wait and are delivered when
// the search ends, so nothing runs in the middle of the search.
class TEscWatch : public QObject {
public:
    // The clock starts at construction, so the first real poll comes only after one full interval.
    TEscWatch() { clock_.start(); }
    ~TEscWatch() override
    {
        // Held events are reposted in arrival order to receivers still alive; those whose receiver
        // was destroyed are freed with their unique_ptr.
        for (auto &[receiver, event] : held_)
            if (receiver) QCoreApplication::postEvent(receiver, event.release());
    }

    bool Pressed()
    {
        // Once Esc has been seen, every later call answers true without polling again.
        if (stopped_) return true;
        // Polls at most once per interval: with 500, every call in the first 500 ms returns false
        // at once.
        if (clock_.elapsed() < FrameSearchKeyCheckInterval) return false;
        clock_.start();
        if (!QCoreApplication::instance()) return false;
        // The filter is installed only around processEvents, so it sees just the input drained
        // during this poll.
        QCoreApplication::instance()->installEventFilter(this);
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(this);
        return stopped_;
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // The Esc press is swallowed, so it never reaches the widget that would have had it.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                stopped_ = true;
                return true;
            }
            [[fallthrough]];
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Timer:
        case QEvent::UpdateRequest:
            // The original event stays with Qt's dispatch, so a clone is kept; the QPointer lets
            // the destructor skip receivers deleted meanwhile.
            held_.emplace_back(QPointer<QObject>(receiver),
                               std::unique_ptr<QEvent>(event->clone()));
            return true;
        default: return false;
        }
    }

private:
    QElapsedTimer clock_;
    bool stopped_ = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

}  // namespace

// Milliseconds between input polls during a frame search.
int FrameSearchKeyCheckInterval = 500;

bool SelectInFrame(TVyBaseDrawBox &view, const TVyRect &frame, bool byCrossing, TVyRect &selExtent)
{
    const TVyRect rect = OrderedRect(frame);
    // selExtent is reset even when the search returns false at once.
    selExtent = EmptyRect;
    TVyBaseGIS *gis = view.GIS();
    if (!gis || !gis->Layers()) return false;
    // Alt is read once, so releasing it mid-search does not switch between selecting and
    // unselecting.
    const bool unselect = AltHeld();
    bool hit = false;
    // scope is built before esc, so esc is destroyed first and reposts held input before the
    // update ends; being posted, that input runs only after this function returns.
    TSearchScope scope(view.Selection());
    TEscWatch esc;
    TVyBaseLayers &layers = *gis->Layers();
    // Layers go from the last index down, with Esc checked before each layer and each record; a
    // stop keeps what was marked so far.
    for (int i = layers.Count() - 1; i >= 0 && !esc.Pressed(); --i) {
        TVyBaseLayer *layer = layers.Items(i);
        if (!layer || !layer->GetActive() || !layer->LayerInfo() ||
            !layer->LayerInfo()->GetVisible() || !layer->LayerInfo()->GetSelectable())
            continue;
        TFilterScope walk(*layer, rect);
        for (; !layer->Eof() && !esc.Pressed(); layer->Next()) {
            if (layer->RecIsDeleted() || !Counts(view, layer->RecEntityID())) continue;
            const int32_t recno = layer->GetRecno();
            std::unique_ptr<TVyEntity> e = layer->RecLoadEntity();
            if (!e) continue;
            const TVyRect ext = OrderedRect(e->Extent());
            bool isHit;
            // Frame (0,0,10,10) and extent (8,8,12,12): the inside test misses, the partial test
            // hits, and crossing depends on the drawn points under the entity's transform.
            if (byCrossing)
                isHit = e->DrawPoints().CrossesRect(rect, e->GetTransformMatrix());
            else if (view.PartialSelect)
                isHit = RectsMeet(ext, rect);
            else
                isHit = Inside(ext, rect);
            if (!isHit) continue;
            Mark(view.Selection(), unselect, layer, recno);
            // The hits' extent grows from EmptyRect by each hit's ordered extent.
            selExtent = RectUnion(selExtent, ext);
            hit = true;
        }
    }
    return hit;
}

bool SelectInClosedEntity(TVyBaseDrawBox &view, TVyEntity &closedEntity)
{
    TVyBaseGIS *gis = view.GIS();
    if (!gis || !gis->Layers()) return false;
    TVyRect window = view.VisibleWindow();
    // On a clipped map the window shrinks to its overlap with the clip: window (0,0,100,100) and
    // clip (50,-10,200,60) give (50,0,100,60).
    if (TVyBaseMapInfo *info = gis->MapInfo(); info && info->GetIsAreaClipped()) {
        TVyRect clip;
        info->GetAreaClipped(clip);
        clip = OrderedRect(clip);
        window = {std::max(window.X1, clip.X1), std::max(window.Y1, clip.Y1),
                  std::min(window.X2, clip.X2), std::min(window.Y2, clip.Y2)};
    }
    // The closed entity's extent is only the coarse filter; IsWithin below makes the exact test.
    const TVyRect area = OrderedRect(closedEntity.Extent());
    const bool unselect = AltHeld();
    TVyRect united = EmptyRect;
    bool hit = false;
    {
        TSearchScope scope(view.Selection());
        TVyBaseLayers &layers = *gis->Layers();
        // Unlike the frame search, this one goes from the first layer, does not require a visible
        // layer, and cannot be stopped by Esc.
        for (int i = 0; i < layers.Count(); ++i) {
            TVyBaseLayer *layer = layers.Items(i);
            if (!layer || !layer->GetActive() || !layer->LayerInfo() ||
                !layer->LayerInfo()->GetSelectable())
                continue;
            TFilterScope walk(*layer, area);
            for (; !layer->Eof(); layer->Next()) {
                if (layer->RecIsDeleted() || view.NoPickFilter.Contains(layer->RecEntityID()))
                    continue;
                TVyRect ext;
                layer->RecExtension(ext);
                ext = OrderedRect(ext);
                // Stored extents reject records outside the window or the area before any entity
                // is loaded.
                if (!RectsMeet(ext, window) || !RectsMeet(ext, area)) continue;
                const int32_t recno = layer->GetRecno();
                std::unique_ptr<TVyEntity> e = layer->RecLoadEntity();
                if (!e || !e->IsWithin(closedEntity, !view.PartialSelect)) continue;
                Mark(view.Selection(), unselect, layer, recno);
                united = RectUnion(united, ext);
                hit = true;
            }
        }
        // The repaint covers only the hits and runs before the scope ends the selection's update.
        if (!IsNoRect(united)) view.RepaintRect(united);
    }
    return hit;
}
