/*
 * Opens the columns editor from the row's button and, on OK, copies the edited columns back into
 * the row and marks it changed.
 */
#include "framework/ui/inspector/VyTableColumnsProperty.h"

#include "framework/ui/inspector/VyColumnsEditor.h"
#include "framework/ui/inspector/VyInspector.h"

TVyTableColumnsProperty::TVyTableColumnsProperty(const QString &name) : TVyBaseProperty(name)
{
    HasButton = true;
}

void TVyTableColumnsProperty::Edit(TVyInspector &inspector)
{
    // A read-only row ignores the button. Cancel returns before Assign, so Columns stays
    // untouched.
    if (ReadOnly) return;
    TfrmColumnsEditor editor(inspector.window());
    if (editor.Enter(RowCount, Columns) != QDialog::Accepted) return;
    Columns.Assign(editor.Columns());
    Changed();
}
