// Puts the vertex dialog (TfrmEditVertex) behind the reshape action's
// "Edit vertex..." command.
#pragma once

void InstallEditVertexDialog();
