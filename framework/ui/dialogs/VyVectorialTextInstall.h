// Puts the vector text dialog (TfrmVectorialText) behind the add-vector-text
// action's text hook, so the action asks for its text in the dialog.
#pragma once

void InstallVectorialTextDialog();
