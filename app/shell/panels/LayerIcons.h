// The layer panel's image list, painted in code (16 x 16): 0 visible (an
// open eye), 1 hidden (a closed eye), 2 selectable (an arrow), 3 not
// selectable (a grey arrow, struck through).
#pragma once

#include <QIcon>

QIcon LayerPanelIcon(int index);
