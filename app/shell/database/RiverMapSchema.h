// The tables of a river map database (resources/database/rivermap.sql,
// compiled in).
#pragma once

#include <QString>

class TVyDatabase;

QString RiverMapSchemaScript();

// Creates every table of the schema in an empty database.
void CreateRiverMapSchema(TVyDatabase &Database);
