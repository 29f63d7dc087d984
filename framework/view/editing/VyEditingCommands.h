// The commands of the editing actions: "RESHAPE", "SELPLINE",
// "POLYGONBUFFER" and "CLIP", set in the command table.
#pragma once

void RegisterEditingCommands();
