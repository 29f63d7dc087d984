/*
 * Each look-up calls the database function afresh, so the answers follow the current LAYER table.
 */
#include "app/shell/panels/LayerNaming.h"

#include "app/shell/database/DbFunctions.h"

TLayerNaming DatabaseLayerNaming()
{
    TLayerNaming n;
    n.NameByCode = [](const QString &code) { return LayerNameByCode(code); };
    n.CodeByName = [](const QString &name) { return LayerCodeByName(name); };
    return n;
}
