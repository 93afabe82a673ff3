/*
 * Finds the data folder, creates it and guards it with a lock file. The environment is read once
 * into a plain struct, so the choice itself depends only on its argument, and the chosen path then
 * goes through the creation of each of its levels. Locking comes after that, because opening the
 * lock file creates the file but not its folder. A lock object's whole state is one descriptor,
 * with -1 meaning that it holds nothing.
 */
#include "engine/io/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one look the same to the callers.
    return value ? std::string(value) : std::string();
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string join(std::string_view folder, std::string_view tail) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += tail;
    return path;
}

Error failure(std::string message) {
    return Error::Of(std::move(message));
}

Result<void> makeOne(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return {};
    // Saved at once, because the stat below may overwrite errno.
    const int mkdirError = errno;
    struct stat info {};
    // A folder that already exists is a success, also when another process made it a moment ago.
    // stat follows links, so a link to a folder passes too.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    return failure("cannot create folder '" + path +
                   "': " + std::strerror(mkdirError == EEXIST ? ENOTDIR : mkdirError));
}

}  // namespace

DataFolderSources DataFolderSources::FromEnvironment(std::string overrideFolder) {
    return {std::move(overrideFolder), environment("XDG_DATA_HOME"), environment("HOME")};
}

Result<std::string> ChooseDataFolder(const DataFolderSources& sources) {
    // Unlike the two variables, the override may be a relative path.
    if (!sources.overrideFolder.empty()) return sources.overrideFolder;
    if (isAbsolute(sources.xdgDataHome)) return join(sources.xdgDataHome, kDataFolderName);
    if (isAbsolute(sources.home)) return join(join(sources.home, ".local/share"), kDataFolderName);
    return failure("no data folder: pass --data-dir, or set XDG_DATA_HOME or HOME to an absolute path");
}

Result<std::string> CreateFolder(const std::string& path) {
    if (path.empty()) return failure("cannot create a folder with an empty path");
    // Each prefix ending before a '/' is a parent; the root and repeated slashes need no mkdir.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (path[slash - 1] == '/') continue;
        if (Result<void> made = makeOne(path.substr(0, slash)); !made) return made.error();
    }
    // After a trailing slash the loop has already made the last folder: "/a//b/" makes "/a", skips
    // the repeated slash, then makes "/a//b".
    if (path.back() != '/')
        if (Result<void> made = makeOne(path); !made) return made.error();
    return path;
}

Result<std::string> OpenDataFolder(const DataFolderSources& sources) {
    Result<std::string> chosen = ChooseDataFolder(sources);
    if (!chosen) return chosen;
    return CreateFolder(chosen.value());
}

Result<std::string> JoinDataPath(std::string_view folder, std::string_view name) {
    const auto reject = [&](const char* why) {
        return failure("invalid data file name '" + std::string(name.substr(0, name.find('\0'))) +
                       "': " + why);
    };
    if (folder.empty()) return failure("no data folder to join '" + std::string(name) + "' to");
    if (name.empty()) return reject("empty");
    if (name == "." || name == "..") return reject("not a file name");
    if (name.find('\0') != std::string_view::npos) return reject("holds a NUL");
    if (name.find_first_of("/\\") != std::string_view::npos) return reject("holds a path separator");
    return join(folder, name);
}

// Leaves the source at -1, so that just one of the two objects closes the descriptor.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Without this test a self-move would drop the lock.
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    Release();
}

// Does nothing when no lock is held, so repeated calls are harmless. The lock file stays on disk:
// the flock is what counts, not the file's existence.
void DataFolderLock::Release() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));  // closing the descriptor drops its flock
}

#ifdef __EMSCRIPTEN__
Result<void> DataFolderLock::Acquire(const std::string&) {
    // The descriptor stays -1 here, so held() is false even after a success.
    Release();
    return {};
}
#else
Result<void> DataFolderLock::Acquire(const std::string& folder) {
    // Comes first because a descriptor still holding this folder's flock would make the new
    // attempt fail. A failed Acquire therefore leaves no lock held.
    Release();
    Result<std::string> path = JoinDataPath(folder, kDataFolderLockName);
    if (!path) return failure("cannot lock the data folder: " + path.error().message);
    const auto fail = [&](const char* why) {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
        return failure("cannot lock the data folder " + folder + ": '" + path.value() + "': " + why);
    };
    // Like every file of the folder: no link followed, no wait on a FIFO, a regular file only.
    fd_ = ::open(path.value().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    // The message is fetched before fail closes anything, so the close cannot change the errno it
    // describes.
    if (fd_ < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return fail("not a regular file");
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return fail(std::strerror(errno));
        ::close(std::exchange(fd_, -1));
        return failure("another hayride is using the data folder " + folder);
    }
    return {};
}
#endif

}  // namespace engine
