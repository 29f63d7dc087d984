// The commands of the circle, arc, sketch, text, dimension and node-link
// actions, registered into the command table.
#pragma once

void RegisterCurveAndTextCommands();
