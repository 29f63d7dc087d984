// The "HINTS" command: registered into the command table by the user
// interface (the hint action needs the balloon, which the view layer does
// not know).
#pragma once

// Makes "HINTS" start the hint action, stacked over the running one.
void RegisterHintCommand();
