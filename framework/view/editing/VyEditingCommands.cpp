/*
 * Builds the factories for the editing commands and registers each one by name with the command
 * table. Every factory ignores the command's argument string and creates a new action for the
 * command line it is called with, so each run of a command starts from fresh state.
 */
#include "framework/view/editing/VyEditingCommands.h"

#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/editing/VyAddMarkerAction.h"
#include "framework/view/editing/VyBufferActions.h"
#include "framework/view/editing/VyClipPolyAction.h"
#include "framework/view/editing/VyDragDropAction.h"
#include "framework/view/editing/VyDropSelectionAction.h"
#include "framework/view/editing/VyTransformSelectionAction.h"
#include "framework/view/reshape/VyReshapeEntityAction.h"

namespace {

TVyCommandFactory Transform(TVyTransformType type, bool copy, int axis)
{
    // Type, copy and axis are captured by value, so each registered factory keeps its own
    // settings.
    return [=](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
        return std::make_unique<TTransformSelectionAction>(&c, type, copy, axis);
    };
}

template <typename Action> TVyCommandFactory Plain()
{
    return [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
        return std::make_unique<Action>(&c);
    };
}

template <typename Action> TVyCommandFactory WithAperture()
{
    return [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
        // The aperture is read from the preferences each time the command runs, not once at
        // registration.
        return std::make_unique<Action>(&c, GlobalPreferences().Aperture);
    };
}

}  // namespace

void RegisterEditingCommands()
{
    RegisterCommandAction(QStringLiteral("MOVE"), Transform(ttTranslate, false, 0));
    // COPY is the translate transform run in copy mode.
    RegisterCommandAction(QStringLiteral("COPY"), Transform(ttTranslate, true, 0));
    RegisterCommandAction(QStringLiteral("ROTATE"), Transform(ttRotate, false, 0));
    RegisterCommandAction(QStringLiteral("SCALE"), Transform(ttScale, false, 0));
    // Axis 1 scales X only and axis 2 scales Y only; 0 scales both axes.
    RegisterCommandAction(QStringLiteral("SCALEX"), Transform(ttScale, false, 1));
    RegisterCommandAction(QStringLiteral("SCALEY"), Transform(ttScale, false, 2));
    RegisterCommandAction(QStringLiteral("MIRROR"), Transform(ttMirror, false, 0));
    RegisterCommandAction(QStringLiteral("OFFSET"), Transform(ttOffset, false, 0));
    RegisterCommandAction(QStringLiteral("BUFFEROFFSET"), Transform(ttBufferOffset, false, 0));
    RegisterCommandAction(QStringLiteral("DRAG&DROP"), WithAperture<TDragDropAction>());
    RegisterCommandAction(QStringLiteral("DROP"), Plain<TDropSelectionAction>());
    RegisterCommandAction(QStringLiteral("MARKER"), Plain<TAddMarkerAction>());
    RegisterCommandAction(QStringLiteral("RESHAPE"), WithAperture<TReshapeEntityAction>());
    RegisterCommandAction(QStringLiteral("SELPLINE"), Plain<TBufferSelectAction>());
    RegisterCommandAction(QStringLiteral("POLYGONBUFFER"), Plain<TPolygonFromBufferAction>());
    RegisterCommandAction(QStringLiteral("CLIP"), Plain<TClipPolyAction>());
}
