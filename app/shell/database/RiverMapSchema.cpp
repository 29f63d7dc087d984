/*
 * Runs the whole compiled-in script in a single ExecScript call.
 */
#include "app/shell/database/RiverMapSchema.h"

#include "framework/storage/database/VyDatabase.h"

void CreateRiverMapSchema(TVyDatabase &Database)
{
    Database.ExecScript(RiverMapSchemaScript());
}
