/*
 * Replaces a file as a whole: the bytes go to a temporary beside it, are flushed and closed, and a
 * rename then puts them in place, so a reader finds the old content or the new. Around this are a
 * size-limited read, removal, renaming, names for copies kept aside and the clearing of leftover
 * temporaries. That clearing knows files by name alone, so the suffix parsers must change together
 * with createTemporary and AsideName. A process-wide fault, listener and hook let a caller make
 * steps fail or follow them.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

namespace engine {
namespace {

// This and the two holders below are shared by the process without a lock, so they must be set
// while no other thread is using these functions.
std::optional<AtomicWriteFault>& injectedFault() {
    static std::optional<AtomicWriteFault> fault;
    return fault;
}

std::function<void(const std::string&)>& replacedListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

KillPointHook& killPointHook() {
    static KillPointHook hook;
    return hook;
}

bool faultAt(AtomicWriteStep step) {
    const auto& fault = injectedFault();
    return fault && fault->step == step;
}

// The code is a parameter because the string work here could change errno, and because injected
// faults pass EIO.
std::string describe(std::string_view what, const std::string& path, int error) {
    std::string message(what);
    message += " '";
    message += path;
    message += "': ";
    message += std::strerror(error);
    return message;
}

// Closes a descriptor once; close errors matter only where the caller checks them.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // The caller takes over the closing; the destructor then finds -1 and does nothing.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// "data/a.sav" gives "data", "/a.sav" gives "/" and "a.sav" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates a temporary file next to path with a name no other writer uses (O_EXCL makes sure).
int createTemporary(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};  // worlds on several threads write at once
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates processes and the counter separates threads. Staying in the
        // target's folder keeps the later rename within one folder.
        tempPath = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try; other failures go back as -1 with errno
        // set for the caller's message.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// On false, errno still tells why the write failed.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the rename stands anyway.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Leaves closing and removing the temporary to the caller, on failure too.
Result<void> writeTemporary(int fd, const std::string& tempPath, std::span<const std::uint8_t> bytes) {
    std::size_t limit = bytes.size();
    const bool failWrite = faultAt(AtomicWriteStep::Write);
    // An injected write fault first writes its share for real: of 100 bytes with afterBytes 40, 40
    // reach the temporary before EIO is reported.
    if (failWrite) limit = std::min(limit, injectedFault()->afterBytes);
    if (!writeAll(fd, bytes.data(), limit)) return Error::Of(describe("cannot write", tempPath, errno));
    if (failWrite) return Error::Of(describe("cannot write", tempPath, EIO));

    if (faultAt(AtomicWriteStep::Flush)) return Error::Of(describe("cannot flush", tempPath, EIO));
    // Must come before the rename, or a crash could leave the target's name on data that never
    // reached the disk.
    if (::fsync(fd) != 0) return Error::Of(describe("cannot flush", tempPath, errno));
    return Result<void>{};
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking so that a FIFO at the path cannot stall the open.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        // ENOTDIR counts as missing too: a part of the path meant as a folder is something else,
        // so no file can be there.
        return Error::Of(describe("cannot open", path, error),
                         (error == ENOENT || error == ENOTDIR) ? ErrorKind::Missing : ErrorKind::Unreadable);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Error::Of("cannot read '" + path + "': not a regular file", ErrorKind::Unreadable);
    const auto tooLarge = [&] {
        return Error::Of("cannot read '" + path + "': larger than the limit of " + std::to_string(maxBytes) +
                             " bytes for this file",
                         ErrorKind::TooLarge);
    };
    // Refuses before reading or reserving anything; a file of exactly maxBytes passes.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();
    std::vector<std::uint8_t> bytes;
    // The size is only a hint. The loop reads to the end, so a file that shrinks or grows
    // meanwhile is still handled.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return Error::Of(describe("cannot read", path, errno), ErrorKind::Unreadable);
        }
        // bytes never holds more than maxBytes, so the subtraction cannot wrap. With a limit of
        // 100 and 90 held, a read of 11 is refused.
        if (static_cast<std::size_t>(got) > maxBytes - bytes.size()) return tooLarge();  // it grew
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

// Follows links; a folder, a FIFO or a path that cannot be examined gives false.
bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Result<void> RemoveFile(const std::string& path) {
    KillPoint("remove", path);
    // A file that is already gone counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Result<void>{};
    return Error::Of(describe("cannot remove", path, errno));
}

// Replaces an existing file at to. Unlike WriteFileAtomically, it neither syncs the folder nor
// calls the replaced listener.
Result<void> RenameFile(const std::string& from, const std::string& to) {
    KillPoint("rename", to);
    if (::rename(from.c_str(), to.c_str()) == 0) return Result<void>{};
    return Error::Of(describe("cannot rename", from, errno) + " (to '" + to + "')");
}

Result<void> WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (faultAt(AtomicWriteStep::Open))
        return Error::Of(describe("cannot create a temporary for", path, EIO));
    KillPoint("write", path);
    std::string tempPath;
    Descriptor fd(createTemporary(path, tempPath));
    if (fd.get() < 0) return Error::Of(describe("cannot create a temporary for", path, errno));

    // With leaveTemporary set, an injected failure leaves the temporary on disk, the state
    // RemoveLeftoverTemporaries clears up.
    const bool keepTemporary = injectedFault() && injectedFault()->leaveTemporary;
    // status already holds its message, so the close and unlink here cannot disturb the errno it
    // came from.
    auto abandon = [&](Result<void> status) {
        ::close(fd.release());
        if (!keepTemporary) ::unlink(tempPath.c_str());
        return status;
    };

    if (Result<void> status = writeTemporary(fd.get(), tempPath, bytes); !status)
        return abandon(std::move(status));
    // Checked because a close can report a late write error. release() comes first, so the
    // destructor does not close it again.
    if (::close(fd.release()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Error::Of(describe("cannot close", tempPath, error));
    }

    if (faultAt(AtomicWriteStep::Rename)) {
        if (!keepTemporary) ::unlink(tempPath.c_str());
        return Error::Of(describe("cannot rename over", path, EIO));
    }
    KillPoint("rename", path);
    // The rename swaps the target in one step; until it succeeds the old file is untouched.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Error::Of(describe("cannot rename over", path, error));
    }
    syncFolder(folderOf(path));
    // Runs on the writing thread, and only once the new file is in place.
    if (const auto& listener = replacedListener()) listener(path);
    return Result<void>{};
}

Result<void> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    return WriteFileAtomically(path, std::span<const std::uint8_t>(
                                         reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void SetFileReplacedListener(std::function<void(const std::string& path)> listener) {
    replacedListener() = std::move(listener);
}

void SetAtomicWriteFault(std::optional<AtomicWriteFault> fault) {
    injectedFault() = fault;
}

std::string AsideName(const std::string& path, std::string_view tag) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + "." + std::string(tag) + "-" + stamp;
    std::string name = base;
    // The stamp counts whole seconds, so a second copy within one second gets "-2" and a third
    // "-3". The name is only chosen here; the caller creates the file.
    for (int n = 2; ::access(name.c_str(), F_OK) == 0; ++n) name = base + "-" + std::to_string(n);
    return name;
}

namespace {

// Leaves s alone on a mismatch, so an optional part can be tried and skipped.
bool take(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Takes the ASCII digits at the front of s: at least one, or exactly `count` when given.
bool takeDigits(std::string_view& s, std::size_t count = 0) {
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
    // The whole run is counted, so nine digits fail a count of 8 instead of leaving one behind.
    if (n == 0 || (count != 0 && n != count)) return false;
    s.remove_prefix(n);
    return true;
}

// Exactly what createTemporary appends to a target's name: ".tmp-<pid>-<counter>".
bool isTemporarySuffix(std::string_view s) {
    // ".tmp-123-4" passes; ".tmp-123-4.bak" fails on the final empty test.
    return take(s, ".tmp-") && takeDigits(s) && take(s, "-") && takeDigits(s) && s.empty();
}

// What AsideName appends (".<tag>-<UTC time>", maybe "-<n>"), then a temporary's suffix: the
// temporary of a copy kept aside by WriteFileAtomically.
bool isAsideTemporarySuffix(std::string_view s) {
    if (!take(s, ".")) return false;
    // Only a to z is accepted, so temporaries of a copy whose tag has other characters are not
    // recognised.
    std::size_t tag = 0;
    while (tag < s.size() && s[tag] >= 'a' && s[tag] <= 'z') ++tag;
    if (tag == 0) return false;
    s.remove_prefix(tag);
    if (!(take(s, "-") && takeDigits(s, 8) && take(s, "T") && takeDigits(s, 6) && take(s, "Z"))) return false;
    // The number is optional, but a "-" must be followed by digits.
    if (take(s, "-") && !takeDigits(s)) return false;
    // A finished aside copy has nothing after its stamp or number, so it fails here and is kept.
    return isTemporarySuffix(s);
}

}  // namespace

// The process id in a name is not compared, so this must run while nobody writes path: a temporary
// in use would go too.
int RemoveLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string base = target.filename().string();
    std::error_code error;
    // A bare file name has no parent and means the current folder. A folder that cannot be opened
    // sets error, which skips the loop and returns 0.
    std::filesystem::directory_iterator it(target.has_parent_path() ? target.parent_path() : ".", error);
    int removed = 0;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(base)) continue;
        const std::string_view rest = std::string_view(name).substr(base.size());
        if (!isTemporarySuffix(rest) && !isAsideTemporarySuffix(rest)) continue;
        std::error_code statusError;  // a link or a folder by that name is not ours
        // symlink_status does not follow links, so a link to a regular file is still seen as a
        // link.
        if (it->symlink_status(statusError).type() != std::filesystem::file_type::regular) continue;
        KillPoint("remove", it->path().string());
        // A file that cannot be removed is passed over and not counted.
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

void SetKillPointHook(KillPointHook hook) {
    killPointHook() = std::move(hook);
}

// Called just before a change to the disk, so a hook that never returns leaves the files as they
// stood before that step. Without a hook it does nothing.
void KillPoint(std::string_view change, const std::string& path) {
    if (const KillPointHook& hook = killPointHook()) hook(change, path);
}

}  // namespace engine
