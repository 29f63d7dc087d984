// The commands of the area tools: polygon and circle selection
// ("POLYGONSEL", "CIRCLESEL"), measuring ("MEASURES"), guidelines
// ("HGLINE", "VGLINE", "MOVEGLINE") and the clip area ("SETCLIPAREA",
// "CLIPPOLYAREA").
#pragma once

// Registers their actions with the command table.
void RegisterAreaToolCommands();
