// Stored paths come from Windows: "\" separators, drive letters and any
// letter case. ResolveStoredPath turns one into a local path by matching
// each component case-insensitively against what exists; ConfinePath keeps
// a path taken from data inside the folder it must live in.
#pragma once

#include <optional>

#include <QString>

// Resolves Stored against BaseFolder (for relative paths; the current
// folder when empty). An absolute Windows path ("C:\Maps\a.VM2") whose
// folders do not exist here is looked up by its trailing components under
// BaseFolder ("Maps\a.VM2", then "a.VM2"). Components that exist take their
// on-disk spelling; the rest keep the stored spelling, so the answer also
// names a file still to be created.
QString ResolveStoredPath(const QString &Stored, const QString &BaseFolder = QString());

// The canonical form of Path (symbolic links resolved, "." and ".."
// removed) when it lies in Root or below it; none when it leaves Root.
// Path may name a file that does not exist yet (its folder must exist).
std::optional<QString> ConfinePath(const QString &Path, const QString &Root);

// Resolve, then confine: the local path of a stored path that must live in
// Root; raises EVyError ("Path is outside its folder: ...") otherwise.
QString ResolveConfinedPath(const QString &Stored, const QString &Root);
