/*
 * Registers a callback with the reshape action that shows TfrmEditVertex modally over the active
 * window and answers whether OK closed it.
 */
#include "framework/ui/dialogs/VyEditVertexInstall.h"

#include <QApplication>

#include "framework/ui/dialogs/VyEditVertexDialog.h"
#include "framework/view/reshape/VyReshapeEntityAction.h"

void InstallEditVertexDialog()
{
    SetEditVertexDialog([](TVyEntity &entity, int index) {
        TfrmEditVertex dlg(QApplication::activeWindow());
        return dlg.Enter(&entity, index) == 1;
    });
}
