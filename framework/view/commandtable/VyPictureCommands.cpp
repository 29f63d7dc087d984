/*
 * Registers the picture, custom picture, block insert and rich text commands. The two dialogs live
 * in function-local statics that stay empty until the user interface sets them, and an empty one
 * acts as a cancel. A picture command builds its entity and lets EditPictureEntity fill it from
 * the dialog's choice. It then either starts an add-entity action at the image's size or stores
 * the entity at once.
 */
#include "framework/view/commandtable/VyPictureCommands.h"

#include <QDir>
#include <QFileInfo>

#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/entities/VyBlockInsert.h"
#include "framework/model/entities/VyRtfText.h"
#include "framework/model/pictures/VyBandsBitmap.h"
#include "framework/model/pictures/VyCustomPicture.h"
#include "framework/model/pictures/VyPersistBitmap.h"
#include "framework/model/pictures/VyPictureRef.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyCommandTable.h"

namespace {

TVyPictureDialog &PictureDialog()
{
    static TVyPictureDialog dialog;
    return dialog;
}

TVyRichTextEditor &RichTextEditor()
{
    static TVyRichTextEditor editor;
    return editor;
}

QString CommonFolderWithSlash()
{
    // An empty common folder stays empty; any other gets a slash unless it already ends in one, so
    // C:\maps becomes C:\maps/.
    QString folder = GlobalPreferences().CommonFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) &&
        !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

// A picture command: the new entity goes through the picture definition;
// one still without a place is placed by the user at the image's size, one
// that has its place is stored at once.
template <class T> TVyCommandFactory Picture()
{
    return [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
        std::unique_ptr<TVyEntity> entity = std::make_unique<T>(2, false);
        QPoint size;
        if (!EditPictureEntity(entity, size)) return nullptr;
        const TVyVector &p = entity->Points();
        // No points or a null extent means the entity has no place yet, so the user places it at
        // the chosen size. Otherwise it is added to the current layer here and no action starts.
        if (p.Count() == 0 || p.Extension() == NullRect)
            return std::make_unique<TAddEntityAction>(&cmdLine, size, std::move(entity));
        AddEntityToCurrentLayer(cmdLine, entity);
        return nullptr;
    };
}

}  // namespace

void SetPictureDialog(TVyPictureDialog dialog)
{
    PictureDialog() = std::move(dialog);
}

void SetRichTextEditor(TVyRichTextEditor editor)
{
    RichTextEditor() = std::move(editor);
}

bool EditRichTextEntity(TVyRtfText &entity)
{
    return RichTextEditor() && RichTextEditor()(entity);
}

bool EditPictureEntity(std::unique_ptr<TVyEntity> &entity, QPoint &size)
{
    if (!entity) return false;
    const TVyEntityID kind = entity->EntityID();
    TVyPictureChoice choice;
    // A stored bitmap's dialog gets no folder; references and band files are offered the common
    // folder.
    const QString folder = kind == idPersistBitmap ? QString() : CommonFolderWithSlash();
    // With no dialog installed or on a cancel, the entity is freed, so the caller's pointer is
    // null when the answer is false.
    if (!PictureDialog() || !PictureDialog()(int(kind), folder, choice)) {
        entity.reset();
        return false;
    }
    size = QPoint(choice.Width, choice.Height);
    // References and band files keep only the file's name; a stored bitmap loads its image from
    // the full path.
    const QString name = QFileInfo(choice.FileName).fileName();
    switch (kind) {
    case idPictureRef: static_cast<TVyPictureRef &>(*entity).SetFileName(name); break;
    case idBandsBitmap: static_cast<TVyBandsBitmap &>(*entity).SetFileName(name); break;
    case idPersistBitmap: {
        TVyGraphicLink link;
        link.LoadFromFile(choice.FileName);
        static_cast<TVyPersistBitmap &>(*entity).SetPicture(link.Bitmap());
        break;
    }
    default: break;
    }
    return true;
}

void RegisterPictureCommands()
{
    RegisterCommandAction(QStringLiteral("PICTUREREF"), Picture<TVyPictureRef>());
    RegisterCommandAction(QStringLiteral("PERSISTBITMAP"), Picture<TVyPersistBitmap>());
    RegisterCommandAction(QStringLiteral("BANDSBITMAP"), Picture<TVyBandsBitmap>());
    RegisterCommandAction(QStringLiteral("CUSTOMPICTURE"),
                          [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TAddEntityAction>(
                                  &cmdLine, QPoint(), std::make_unique<TVyCustomPicture>(2, false));
                          });
    RegisterCommandAction(
        QStringLiteral("INSERT"),
        [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
            // Kind 1 opens the dialog for block files in the common folder, and the block is named
            // by the file's name without its folder.
            const QString file = OpenPictureFileDialog(CommonFolderWithSlash(), QString(), 1);
            if (file.isEmpty()) return nullptr;
            auto insert = std::make_unique<TVyBlockInsert>(QFileInfo(file).fileName(),
                                                           TVyPoint{0, 0}, 0, 1, 1);
            return std::make_unique<TAddEntityAction>(&cmdLine, QPoint(), std::move(insert));
        });
    RegisterCommandAction(QStringLiteral("RICHTEXT"),
                          [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
                              auto text = std::make_unique<TVyRtfText>(2, false);
                              // With no editor installed or on a cancel, nothing starts and the
                              // new text is freed.
                              if (!EditRichTextEntity(*text)) return nullptr;
                              return std::make_unique<TAddEntityAction>(&cmdLine, QPoint(),
                                                                        std::move(text));
                          });
}
