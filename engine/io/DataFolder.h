#pragma once
// The persistent data folder: where it is, making sure it exists, and joining file names to it
// without letting a name escape it.
//
// Sections: choosing the folder · creating and joining · the folder's lock
//
// A function that finds a path returns it as a Result<std::string>: the path, or an Error whose
// message says why there is none.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// ---- choosing the folder ----

// Where the data folder may come from, in order of preference; an empty field is not set.
struct DataFolderSources {
    std::string overrideFolder;  // the --data-dir value the app was given
    std::string xdgDataHome;     // $XDG_DATA_HOME; ignored unless absolute
    std::string home;            // $HOME; ignored unless absolute

    // The override plus the two variables read from this process's environment.
    static DataFolderSources FromEnvironment(std::string overrideFolder = {});
};

// The application's sub-folder under the XDG or home data locations.
inline constexpr std::string_view kDataFolderName = "hayride";

// The override as given, else <xdgDataHome>/hayride, else <home>/.local/share/hayride.
[[nodiscard]] Result<std::string> ChooseDataFolder(const DataFolderSources& sources);

// ---- creating and joining ----

// Creates the folder and any missing parents (mode 0700 before the umask). Fails if a component
// exists and is not a folder.
[[nodiscard]] Result<std::string> CreateFolder(const std::string& path);
// Chooses the data folder and creates it.
[[nodiscard]] Result<std::string> OpenDataFolder(const DataFolderSources& sources);
// <folder>/<name> for a plain file name. Rejects an empty name, ".", "..", a path separator
// ('/' or '\\') or a NUL, so the result always names an entry directly inside folder.
[[nodiscard]] Result<std::string> JoinDataPath(std::string_view folder, std::string_view name);

// ---- the folder's lock ----

// The lock file's name inside a data folder.
inline constexpr std::string_view kDataFolderLockName = ".lock";

// An exclusive lock on a data folder, held from Acquire until Release or destruction, so that one
// process at a time uses a folder (a second would remove the first's in-flight temporaries and
// overwrite its records). An advisory flock on <folder>/.lock, taken without waiting; the system
// drops it when the process ends, however it ends. Every lock object is separate: a second one on the
// same folder fails also within one process. In the browser, whose page alone owns its folder, the
// lock is a no-op that succeeds. Movable, not copyable.
class DataFolderLock {
public:
    DataFolderLock() = default;  // holds nothing
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // Locks folder (an existing folder), releasing any lock held before. Fails when another holds it
    // ("another hayride is using the data folder <folder>") or the lock file cannot be opened.
    Result<void> Acquire(const std::string& folder);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
