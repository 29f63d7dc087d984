// The picture, custom-picture, block-insert and rich-text commands of the
// command table. The dialogs they open (the picture definition dialog, the
// rich text editor) belong to the user interface, which installs them
// here; without them those commands open nothing and start nothing, as
// when the dialog is cancelled.
#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class TVyEntity;
class TVyRtfText;

// What the picture definition dialog answers on OK: the chosen file (full
// path) and the image's size in pixels.
struct TVyPictureChoice {
    QString FileName;
    int Width = 0;
    int Height = 0;
};

// Shows the picture definition dialog for a picture of Kind (8 reference,
// 9 stored bitmap, 10 band file) with no file and the given folder; true on
// OK with Choice filled in.
using TVyPictureDialog =
    std::function<bool(int Kind, const QString &Folder, TVyPictureChoice &Choice)>;
void SetPictureDialog(TVyPictureDialog dialog);

// Edits the lines of a rich text; true on OK with the lines replaced.
using TVyRichTextEditor = std::function<bool(TVyRtfText &Entity)>;
void SetRichTextEditor(TVyRichTextEditor editor);
// The installed editor; false when none is installed.
bool EditRichTextEntity(TVyRtfText &entity);

// The picture definition of a new picture entity (kinds 8, 9 and 10): on OK
// Size is the image's size in pixels and the entity takes the file (a
// reference or a band file its name without the folder, a stored bitmap
// the image read through a graphic link); on cancel the entity is freed and
// the answer is false.
bool EditPictureEntity(std::unique_ptr<TVyEntity> &entity, QPoint &size);

// Registers PICTUREREF, PERSISTBITMAP, BANDSBITMAP, CUSTOMPICTURE, INSERT
// and RICHTEXT with the command table.
void RegisterPictureCommands();
