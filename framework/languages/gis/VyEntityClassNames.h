// The class names of the entity kinds, as the query language shows them:
// TYPE(ENT) and ENT read "(Polygon)" for a polygon.
#pragma once

#include <QString>

#include <cstdint>

// The class name of a kind ("TVyPolygon"); empty for a kind out of range.
QString EntityClassName(uint8_t kind);
// "(" + the class name without its first three characters + ")".
QString EntityTypeText(uint8_t kind);
// The longest class name of the 29 kinds (sizes text columns).
QString LongestEntityClassName();
