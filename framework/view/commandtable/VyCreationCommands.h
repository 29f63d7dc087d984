// The factories of the creation commands (entities placed by points,
// polylines and polygons), for the command table.
#pragma once

#include <utility>
#include <vector>

#include "framework/view/commandtable/VyCommandTable.h"

std::vector<std::pair<const char *, TVyCommandFactory>> CreationCommandFactories();
