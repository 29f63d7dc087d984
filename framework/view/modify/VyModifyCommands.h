// The modify commands on one linear entity: BREAK (TRIM, EXTEND and
// FILLET are not built yet).
#pragma once

// Registers their factories with the command table.
void RegisterModifyCommands();
