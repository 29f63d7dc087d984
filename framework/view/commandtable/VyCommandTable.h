// The command table: the framework's eighty command names, each mapped to
// the action it starts and to the way it starts (stacked over the current
// action, clearing the stack first, or acting at once). The command line
// hands over names in upper case.
//
// Actions are made by the factories registered for the names; the view
// commands and the creation commands register theirs here, other action
// families register theirs where they are built. A known name without a
// factory is taken and starts nothing (its action is not built yet).
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/model/core/VyTypes.h"

class TVyAction;
class TVyCmdLine;
class TVyEntity;

enum TVyCommandStart : uint8_t { csStacked, csClearing, csAtOnce };

struct TVyCommandInfo {
    const char *Name;
    TVyCommandStart Start;
};

// The names in the table's order.
const std::vector<TVyCommandInfo> &CommandTable();

// Makes the action of a command; a null answer starts nothing (a cancelled
// dialog).
using TVyCommandFactory =
    std::function<std::unique_ptr<TVyAction>(TVyCmdLine &cmdLine, const QString &name)>;
// Sets the factory of a name of the table (false for a name it lacks).
bool RegisterCommandAction(const QString &name, TVyCommandFactory factory);
// A factory is registered: the command starts an action.
bool CommandHasAction(const QString &name);

// True when name is in the table (started, or nothing to do); false
// otherwise. With no active view or no map, true and nothing happens.
// A name the command line disables is refused here too (false).
bool ExecuteTableCommand(TVyCmdLine &cmdLine, const QString &name, const QString &actionID);

// The picture and block file dialog: the chosen file, empty when cancelled;
// a file outside initialDir shows "You must select the file on the common
// subdir only !" and the dialog opens again.
QString OpenPictureFileDialog(const QString &initialDir, const QString &filter, int kind);

// Adds a finished entity to the map's current layer through the active
// view: the new record number (-1 when the layer refused it, 0 when the
// entity is not valid and stays with the caller). A stored entity is freed.
int32_t AddEntityToCurrentLayer(TVyCmdLine &cmdLine, std::unique_ptr<TVyEntity> &entity);

// The point lies within half the aperture (pixels of the active view) of
// the entity: on a vertex, a segment or inside a closed entity.
bool IsPointNearEntity(TVyCmdLine &cmdLine, int aperture, const TVyPoint &p, TVyEntity &entity);
