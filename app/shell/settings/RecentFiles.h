// The recent-maps list: at most five full paths in the settings file
// (section "RecentFiles", keys Count and RF1..RF5, RF1 the most recent) and
// one item per path under the file menu's "최근작업하천". An item's caption
// is the file name of its path and its hint (status tip) the path; the items
// keep their places and their captions rotate, so the first item always
// shows RF1.
#pragma once

#include <QString>

#include <functional>

class QMenu;

inline constexpr int MaxRecentFiles = 5;

// What a recent item does when clicked (opens the map at the path).
using TRecentOpenEvent = std::function<void(const QString &Path)>;

// Fills RecentItem from the settings file.
void LoadRecentFiles(QMenu &RecentItem, const TRecentOpenEvent &OnOpen);
// Appends an item for Path (nothing when its file name is blank).
void AddRecentMenuItem(QMenu &RecentItem, const QString &Path, const TRecentOpenEvent &OnOpen);
// Puts Path first in the list (moving it up when present, else adding it
// and dropping the oldest of five).
void AddRecentFile(QMenu &RecentItem, const QString &Path, const TRecentOpenEvent &OnOpen);
// Moves entries 1..N-1 down by one and writes Path as the first entry,
// rotating the items' hints and captions alike.
void ShiftRecentFiles(QMenu &RecentItem, int N, const QString &Path);

// The folder of the most recent map that still exists, else the user's home
// folder: where the open dialog starts.
QString LastMapFolder();
