#include "framework/storage/cad/VyCadModel.h"

// Case-insensitive linear search: the first layer with that name, or null.
const TVyCadLayer *TVyCadDrawing::FindLayer(const QString &name) const
{
    for (const TVyCadLayer &layer : Layers) {
        if (layer.Name.compare(name, Qt::CaseInsensitive) == 0) return &layer;
    }
    return nullptr;
}
