/*
 * Opens a file for appending and keeps its descriptor in a move-only object. Open checks what it
 * has opened before handing the object out, Append writes until the bytes are gone, and Close or
 * the destructor gives the descriptor up. An fd_ of -1 means not open, and moves and Close leave
 * it behind so that a descriptor is closed once.
 */
#include "engine/io/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

Result<AppendFile> AppendFile::Open(const std::string& path) {
    AppendFile file;
    file.path_ = path;
    // The reason is already a string when this runs, so the close cannot change the errno it was
    // built from.
    const auto refuse = [&](const std::string& why) {
        if (file.fd_ >= 0) ::close(std::exchange(file.fd_, -1));
        return Error::Of("cannot append to '" + path + "': " + why);
    };
    // O_NONBLOCK: a FIFO with no reader fails at once (ENXIO) instead of waiting for one.
    file.fd_ =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (file.fd_ < 0) {
        // Saved because lstat may overwrite errno. The lstat only finds a clearer reason; the open
        // has already failed.
        const int error = errno;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0) {
            if (S_ISLNK(info.st_mode)) return refuse("a symbolic link");
            if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
        }
        return refuse(std::strerror(error));
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, which may name something else by now.
    if (::fstat(file.fd_, &info) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    const int flags = ::fcntl(file.fd_, F_GETFL);
    // Only the open needed O_NONBLOCK. The other flags are written back, as losing O_APPEND would
    // let writes land over existing data.
    if (flags < 0 || ::fcntl(file.fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refuse(std::strerror(errno));
    file.size_ = static_cast<std::uint64_t>(info.st_size);
    return Result<AppendFile>(std::move(file));
}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(std::move(other.path_)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed first, or its descriptor would leak.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        path_ = std::move(other.path_);
    }
    return *this;
}

AppendFile::~AppendFile() {
    if (fd_ >= 0) ::close(fd_);
}

Result<void> AppendFile::Append(std::string_view bytes) {
    if (fd_ < 0) return Error::Of("cannot append: the file is not open");
    KillPoint("append", path_);
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return Error::Of("cannot append to '" + path_ + "': " + std::strerror(errno));
        }
        // A write may take only part of the bytes; the rest goes round again. After an error, the
        // bytes already written stay in the file.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Result<void>{};
}

Result<void> AppendFile::Close() {
    if (fd_ < 0) return Result<void>{};
    // fd_ is -1 even if the close fails, so the destructor does not close a number the system may
    // have given out again.
    if (::close(std::exchange(fd_, -1)) != 0)
        return Error::Of("cannot close '" + path_ + "': " + std::strerror(errno));
    return Result<void>{};
}

}  // namespace engine
