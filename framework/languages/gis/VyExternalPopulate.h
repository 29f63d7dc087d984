// The identifiers an application offers to the queries of a layer
// (the map's external populate events): the expression engine asks for them
// when a name of a query is neither a field nor a function it knows.
#pragma once

#include <QStringList>

class TVyBaseGIS;

// At most this many identifiers are taken from one populate.
inline constexpr int ExternalIdentifierLimit = 4096;
// The text width of an offered identifier's value.
inline constexpr int ExternalIdentifierWidth = 254;

// Fires OnStartExternalPopulate for the layer; when accepted, takes
// identifiers from OnExternalPopulate until it gives an empty one (or the
// limit is reached), then fires OnEndExternalPopulate, also when a handler
// fails. Empty when the map declines or has no handlers.
QStringList ExternalIdentifiers(TVyBaseGIS &map, const QString &layerName);
