#include "framework/view/editing/VyEditingCommands.h"

#include "framework/model/system/VyPreferences.h"
#include "framework/view/command/VyCmdLine.h"
#include "framework/view/commands/VyCommandTable.h"
#include "framework/view/editing/VyAddMarkerAction.h"
#include "framework/view/editing/VyDragDropAction.h"
#include "framework/view/editing/VyDropSelectionAction.h"
#include "framework/view/editing/VyTransformSelectionAction.h"

namespace {

TVyCommandFactory Transform(TVyTransformType type, bool copy, int axis)
{
    return [=](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
        return std::make_unique<TTransformSelectionAction>(&c, type, copy, axis);
    };
}

}  // namespace

void RegisterEditingCommands()
{
    RegisterCommandAction(QStringLiteral("MOVE"), Transform(ttTranslate, false, 0));
    RegisterCommandAction(QStringLiteral("COPY"), Transform(ttTranslate, true, 0));
    RegisterCommandAction(QStringLiteral("ROTATE"), Transform(ttRotate, false, 0));
    RegisterCommandAction(QStringLiteral("SCALE"), Transform(ttScale, false, 0));
    RegisterCommandAction(QStringLiteral("SCALEX"), Transform(ttScale, false, 1));
    RegisterCommandAction(QStringLiteral("SCALEY"), Transform(ttScale, false, 2));
    RegisterCommandAction(QStringLiteral("MIRROR"), Transform(ttMirror, false, 0));
    RegisterCommandAction(QStringLiteral("OFFSET"), Transform(ttOffset, false, 0));
    RegisterCommandAction(QStringLiteral("BUFFEROFFSET"), Transform(ttBufferOffset, false, 0));
    RegisterCommandAction(QStringLiteral("DRAG&DROP"),
                          [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TDragDropAction>(
                                  &c, GlobalPreferences().Aperture);
                          });
    RegisterCommandAction(QStringLiteral("DROP"),
                          [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TDropSelectionAction>(&c);
                          });
    RegisterCommandAction(QStringLiteral("MARKER"),
                          [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TAddMarkerAction>(&c);
                          });
}
