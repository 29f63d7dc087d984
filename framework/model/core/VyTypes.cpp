/*
 * Fills the units table in the same order as TVyCoordsUnits, so a stored unit byte that passes
 * IsValidCoordsUnits indexes its row directly. Each Factor is metres per unit, so 2 ft is 2 *
 * 0.3048 = 0.6096 m.
 */
#include "framework/model/core/VyTypes.h"

const TVyCoordsUnitsRow CoordsUnitsTable[CoordsUnitsCount] = {
    {"m", 1.0, "Meter"},
    {"km", 1000.0, "Kilometer"},
    {"dm", 0.1, "Decimeter"},
    {"cm", 0.01, "Centimeter"},
    {"mm", 0.001, "Millimeter"},
    {"kmi", 1852.0, "International Nautical Mile"},
    {"in", 0.0254, "International Inch"},
    {"ft", 0.3048, "International Foot"},
    {"yd", 0.9144, "International Yard"},
    {"mi", 1609.344, "International Statute Mile"},
    {"fath", 1.8288, "International Fathom"},
    {"ch", 20.1168, "International Chain"},
    {"link", 0.201168, "International Link"},
    {"us-in", 0.0254000508001, "U.S. Surveyor's Inch"},
    {"us-ft", 0.304800609601219, "U.S. Surveyor's Foot"},
    {"us-yd", 0.914401828803658, "U.S. Surveyor's Yard"},
    {"us-ch", 20.11684023368047, "U.S. Surveyor's Chain"},
    {"us-mi", 1609.347218694437, "U.S. Surveyor's Statute Mile"},
    {"ind-yd", 0.91439523, "Indian Yard"},
    {"ind-ft", 0.30479841, "Indian Foot"},
    {"ind-ch", 20.11669506, "Indian Chain"},
    {"deg", 1.0, "Degrees"},
};

// Index 0 is "False" and 1 is "True", so a bool converted to int selects its name.
const char *const BooleanNames[2] = {"False", "True"};
