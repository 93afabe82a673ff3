#pragma once
// A regular file opened for appending, with the care the data folder needs: the open does not follow
// a symbolic link and does not block on a FIFO, and anything but a regular file is refused, so an
// entry planted in the file's place neither stalls the caller nor carries the bytes elsewhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/AtomicFile.h"

namespace engine {

class AppendFile {
public:
    // Opens path for appending, creating it (mode 0644) when absent. The error names the file and
    // the reason ("a symbolic link", "not a regular file", or the system's).
    static Result<AppendFile> Open(const std::string& path);

    AppendFile() = default;  // not open: Append fails
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    bool isOpen() const { return fd_ >= 0; }
    // The file's size in bytes when it was opened.
    std::uint64_t size() const { return size_; }

    // Appends bytes at the end of the file, in one write where the system allows.
    Result<void> Append(std::string_view bytes);
    // Closes the file now (also done on destruction); a failed close is an error, as data may be lost.
    Result<void> Close();

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string path_;
};

}  // namespace engine
