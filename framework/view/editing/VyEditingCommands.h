// The editing commands on stored entities: MOVE, COPY, ROTATE, SCALE,
// SCALEX, SCALEY, MIRROR, OFFSET, BUFFEROFFSET, DRAG&DROP, DROP and
// MARKER.
#pragma once

// Registers their factories with the command table.
void RegisterEditingCommands();
