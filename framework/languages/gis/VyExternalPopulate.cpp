/*
 * Collects identifiers from the map's populate callbacks. The start callback fires once, and
 * identifiers are then pulled one call at a time. The end callback is bound to scope exit.
 */
#include "framework/languages/gis/VyExternalPopulate.h"

#include "framework/model/core/VyScopeExit.h"
#include "framework/model/map/VyBaseGIS.h"

QStringList ExternalIdentifiers(TVyBaseGIS &map, const QString &layerName)
{
    QStringList identifiers;
    if (!map.OnStartExternalPopulate || !map.OnExternalPopulate) return identifiers;
    bool accept = false;
    map.OnStartExternalPopulate(&map, layerName, accept);
    if (!accept) return identifiers;
    // Armed only after acceptance, so the end callback fires exactly when the start was accepted,
    // also when a handler throws.
    const TVyScopeExit end([&] {
        if (map.OnEndExternalPopulate) map.OnEndExternalPopulate(&map, layerName);
    });
    while (identifiers.size() < ExternalIdentifierLimit) {
        QString identifier;
        map.OnExternalPopulate(&map, layerName, identifier);
        // Blank-only answers count as empty and end the list.
        identifier = identifier.trimmed();
        if (identifier.isEmpty()) break;
        identifiers << identifier;
    }
    return identifiers;
}
