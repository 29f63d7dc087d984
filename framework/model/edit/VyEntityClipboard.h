// The framework's clipboard format "CF_VYGIS": int32 Count, then per
// entity its kind byte and record. Exchanged through QClipboard as the
// MIME type of that name, so copies pass between running instances.
#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

class TVyEntity;

// The MIME type under which the data is placed.
QString VyClipboardMimeType();

QByteArray EncodeClipboardEntities(const std::vector<TVyEntity *> &entities);
// EVyStreamError for damaged data (every count and kind checked).
std::vector<std::unique_ptr<TVyEntity>> DecodeClipboardEntities(const QByteArray &data);

// The clipboard's data in the format, or empty without a GUI application
// or when it holds none.
QByteArray ClipboardEntityData();
bool ClipboardHasEntities();
// False when there is no GUI application to hand the data to.
bool SetClipboardEntityData(const QByteArray &data);
