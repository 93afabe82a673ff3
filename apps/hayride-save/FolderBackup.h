#pragma once
// hayride-save export and import: a data folder's progress (its save and its preferences) to one
// backup file (game/saving/ProgressBackup.h) and back. Both take the folder's lock, so that neither runs
// beside a game or simulator on the same folder. Import checks everything before it changes anything:
// the container, the save as `check --assets` does (the game's reader, then every level's restore),
// the preferences with the store's own decoder; then it copies each file it replaces aside
// ("<file>.replaced-<time>") and writes the backup's files atomically, the save's copy
// (save.sav.backup) with them.

#include <string>

namespace hayride::folderbackup {

// The data folder: the override (--data-dir) if given, else the game's default. Each returns the
// tool's exit status: 0 done, 1 a file is not valid (nothing changed), 2 usage or I/O, the folder in
// use among them. Lines for a person on stdout, reasons on stderr.
int Export(const std::string& dataDirOverride, const std::string& file);
int Import(const std::string& dataDirOverride, const std::string& file);

}  // namespace hayride::folderbackup
