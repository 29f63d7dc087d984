/*
 * Three row kinds whose button opens a modal dialog: a point list edited as text in the memo
 * dialog, a bitmap loaded from a chosen picture file, and picture file names picked in the common
 * folder. Each Edit leaves the row as it was when the dialog is cancelled or the input fails. The
 * points and bitmap rows call Changed after a successful edit, while the file name rows go through
 * SetValueString.
 */
#include "framework/ui/inspector/VyFileProperties.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/ui/inspector/VyInplaceEditors.h"
#include "framework/ui/inspector/VyInspector.h"
#include "framework/ui/inspector/VyMemoEditor.h"
#include "framework/view/commandtable/VyCommandTable.h"

// ---------------------------------------------------------------- points

TVyPointsProperty::TVyPointsProperty(const QString &name)
    : TVyBaseProperty(name), points_(std::make_unique<TVyVector>(4))
{
    HasButton = true;
}

TVyPointsProperty::~TVyPointsProperty() = default;

void TVyPointsProperty::Edit(TVyInspector &inspector)
{
    // Lists that may not grow get no text editing; the button then does nothing.
    if (!points_->CanGrow) return;
    TfrmMemoEditor memo(&inspector);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    memo.Memo1->setFont(font);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The text is framed by blank lines. The wait cursor covers only the conversion of the points
    // to text and is gone before the dialog runs.
    memo.SetText(QStringLiteral("\n") + points_->AsString() + QStringLiteral("\n"));
    QApplication::restoreOverrideCursor();
    // A cancelled dialog, or one accepted without edits, parses nothing and calls no Changed.
    if (memo.exec() != QDialog::Accepted || !memo.MemoModified()) return;
    // Text that is no point list leaves the points as they were.
    try {
        points_->SetAsString(memo.Text());
    } catch (const std::exception &e) {
        ShowErrorBox(e);
        return;
    }
    Changed();
}

// ---------------------------------------------------------------- bitmap

TVyBitmapProperty::TVyBitmapProperty(const QString &name) : TVyBaseProperty(name)
{
    HasButton = true;
}

void TVyBitmapProperty::Edit(TVyInspector &)
{
    const QString file = Dialogs().OpenFileName(
        QString(), QString(),
        QStringLiteral("All (*.bmp;*.jpg;*.jpeg;*.ico;*.emf;*.wmf)|*.bmp;*.jpg;*.jpeg;*.ico;*.emf;"
                       "*.wmf|Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg"));
    if (file.isEmpty()) return;
    TVyGraphicLink link;
    try {
        link.LoadFromFile(file);
    } catch (const EVyError &e) {
        ShowErrorBox(e);  // the row keeps its bitmap
        return;
    }
    // Bitmap is replaced only after a load that threw nothing, and Changed follows it.
    Bitmap = link.Bitmap();
    Changed();
}

// ---------------------------------------------------------------- picture files

TVyDefineLocalBitmapProperty::TVyDefineLocalBitmapProperty(const QString &name)
    : TVyStringProperty(name)
{
    HasButton = true;
}

void TVyDefineLocalBitmapProperty::Edit(TVyInspector &inspector)
{
    const QString file =
        OpenPictureFileDialog(GlobalPreferences().CommonFolder, QString(), DialogKind());
    if (file.isEmpty()) return;  // cancelled: the name stays as it was
    SetValueString(file);
    // When the shared text editor is showing this row, its text is refreshed to the new name.
    // Loading is raised meanwhile so the editor's textChanged handler does not commit the same
    // text back into the row and call Changed a second time.
    TInplaceEdit &ed = inspector.TextEditor();
    if (ed.Row == this) {
        ed.Loading = true;
        ed.setText(ValueString);
        ed.Loading = false;
    }
}

TVyDefineAnyLocalImageProperty::TVyDefineAnyLocalImageProperty(const QString &name)
    : TVyDefineLocalBitmapProperty(name)
{}
