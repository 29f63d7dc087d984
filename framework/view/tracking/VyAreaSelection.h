// The selection searches shared by the selecting actions: every entity in
// a frame (inside it, or crossing it), and every entity within a closed
// entity. ALT held when a search starts makes it unselect what it hits.
#pragma once

#include "framework/model/core/VyTypes.h"

class TVyBaseDrawBox;
class TVyEntity;

// Selects (with ALT: unselects) on view's selection every record of the
// open, visible and selectable layers that lies inside rect (byCrossing:
// whose drawn points cross rect; with the view's PartialSelect: whose
// extent overlaps rect); selExtent receives the hits' united extent.
// Answers whether anything was hit.
// Esc pressed meanwhile stops the search, keeping what it selected so far;
// the waiting input is looked at every FrameSearchKeyCheckInterval ms.
bool SelectInFrame(TVyBaseDrawBox &view, const TVyRect &rect, bool byCrossing, TVyRect &selExtent);
extern int FrameSearchKeyCheckInterval;
// Selects (with ALT: unselects) every record of the open and selectable
// layers that lies within the closed entity (entirely unless the view's
// PartialSelect) and is visible in the view's window; repaints the hits.
bool SelectInClosedEntity(TVyBaseDrawBox &view, TVyEntity &closedEntity);
