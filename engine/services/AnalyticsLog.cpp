/*
 * Writes each line by opening, appending to and closing the file within one call, so no handle is
 * kept between calls. A step that fails ends the call with false through one shared helper, which
 * warns only on the first failure of this object.
 */
#include "engine/services/AnalyticsLog.h"

#include "engine/core/Log.h"
#include "engine/io/AppendFile.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"

namespace engine {

AnalyticsLog::AnalyticsLog(std::string fileName, size_t maxBytes)
    : fileName_(std::move(fileName)), maxBytes_(maxBytes) {}

std::string AnalyticsLog::backupName() const {
    size_t dot = fileName_.rfind('.');
    // A leading dot does not count as an extension: ".log" becomes ".log.1", not ".1.log".
    if (dot == std::string::npos || dot == 0) return fileName_ + ".1";
    return fileName_.substr(0, dot) + ".1" + fileName_.substr(dot);
}

bool AnalyticsLog::Append(const std::string& folder, const std::string& line) {
    if (fileName_.empty() || folder.empty()) return true;
    auto fail = [&](const std::string& why) {
        if (!warned_) Log::Warning("analytics: cannot write the log: " + why);
        warned_ = true;
        return false;
    };
    Result<std::string> path = JoinDataPath(folder, fileName_);
    if (!path) return fail(path.error().message);

    // Opened as the data folder's other files are read: a regular file only, never through a link.
    Result<AppendFile> opened = AppendFile::Open(path.value());
    if (!opened) return fail(opened.error().message);
    AppendFile file = std::move(opened).value();
    // The 1 is the newline. With a cap of 100 and 90 bytes in the file, a 9-byte line still fits
    // and a 10-byte line rotates. An empty file takes a line of any length, since rotating it
    // would gain no room.
    if (file.size() > 0 && file.size() + line.size() + 1 > maxBytes_) {
        (void)file.Close();
        Result<std::string> backup = JoinDataPath(folder, backupName());
        if (!backup) return fail(backup.error().message);
        if (Result<void> moved = RenameFile(path.value(), backup.value()); !moved)
            return fail(moved.error().message);
        opened = AppendFile::Open(path.value());
        if (!opened) return fail(opened.error().message);
        file = std::move(opened).value();
    }
    if (Result<void> appended = file.Append(line + '\n'); !appended) return fail(appended.error().message);
    if (Result<void> closed = file.Close(); !closed) return fail(closed.error().message);
    return true;
}

}  // namespace engine
