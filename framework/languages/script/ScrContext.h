// What the caller of the script reader supplies: the command line that
// receives point and value input, the map's current layer with its
// attribute row, the layer list, and the view (Escape key, repaint,
// print-preview frames). Every operation has a harmless default, so a
// caller implements only what it has.
#pragma once

#include "framework/model/core/VyTypes.h"

#include <QString>
#include <QStringList>

#include <memory>

class TVyEntity;
class TVyGrapher;
class TVyVector;
struct TVyScrEntityArgs;

class TVyScrContext {
public:
    virtual ~TVyScrContext();

    // ---- the command line (input statements act only when it is attached)
    virtual bool HasCommandLine() { return false; }
    virtual void SendPoint(const TVyPoint &point);
    virtual void SendRelativePoint(double dx, double dy);
    // Distance, then the angle in degrees.
    virtual void SendPolarPoint(double distance, double angle);
    virtual void SendVector(const TVyVector &points);
    // The current action's InputNumber := value, InputKind := 1.
    virtual void SetInputNumber(double value);
    // The current action's InputString := text, InputKind := 2.
    virtual void SetInputString(const QString &text);

    // ---- the map
    // Stores the entity in the map's current layer; false when there is no
    // current layer (the entity is dropped). The caller keeps the entity.
    virtual bool AddEntity(TVyEntity &entity);
    // Repaints a world box of the view (asked only when the run repaints).
    virtual void RepaintRect(const TVyRect &box);
    // Edit, StringPut(field, value), Post on the current layer's attribute
    // table; nothing when there is no layer or table.
    virtual void WriteAttribute(const QString &field, const QString &value);
    // Creates a layer through the layer list: fieldLines are the
    // "name;type;width;decimals" lines, none when no field was defined.
    virtual void CreateLayer(const QString &name, const QStringList *fieldLines);
    // Makes the named layer the map's current layer.
    virtual void SetCurrentLayerByName(const QString &name);

    // ---- the view
    // A map frame of the page layout; none unless the view is a print
    // preview.
    virtual std::unique_ptr<TVyEntity> CreatePreview(const TVyScrEntityArgs &args);
    // The view's grapher (sizes of places), or none.
    virtual TVyGrapher *Grapher() { return nullptr; }
    // Takes a waiting key-down of the Escape key from the view's queue
    // (other keys found are dropped); true when there was one.
    virtual bool EscapePressed() { return false; }
};
