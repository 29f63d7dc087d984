// The modify commands on one linear entity: BREAK, TRIM, EXTEND, FILLET.
#pragma once

// Registers their factories with the command table.
void RegisterModifyCommands();
