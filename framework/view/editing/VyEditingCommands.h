// The editing commands on stored entities: MOVE, COPY, ROTATE, SCALE,
// SCALEX, SCALEY, MIRROR, OFFSET, BUFFEROFFSET, DRAG&DROP, DROP, MARKER,
// RESHAPE, SELPLINE, POLYGONBUFFER and CLIP.
#pragma once

// Registers their factories with the command table.
void RegisterEditingCommands();
