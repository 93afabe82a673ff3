/*
 * Appends event lines to a size-capped file, opening and closing it for each line and renaming it
 * to a backup when the next line would not fit.
 */
#include "engine/services/AnalyticsLog.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"

namespace engine {

AnalyticsLog::AnalyticsLog(std::string fileName, size_t maxBytes)
    : fileName_(std::move(fileName)), maxBytes_(maxBytes) {}

std::string AnalyticsLog::backupName() const {
    // The number goes before the last extension: "a.b.txt" gives "a.b.1.txt". Without a dot, or
    // with only a leading one, it goes at the end.
    size_t dot = fileName_.rfind('.');
    if (dot == std::string::npos || dot == 0) return fileName_ + ".1";
    return fileName_.substr(0, dot) + ".1" + fileName_.substr(dot);
}

bool AnalyticsLog::Append(const std::string& line) {
    if (fileName_.empty() || CurrentDataFolder().empty()) return true;
    auto fail = [&](const std::string& why) {
        if (!warned_) Log::Warning("analytics: cannot write the log: " + why);
        warned_ = true;
        return false;
    };
    PathResult path = DataFilePath(fileName_);
    if (!path) return fail(path.error);

    struct stat info {};
    // The 1 is the newline: with a cap of 100, 60 bytes plus a line of 40 rotate. An empty file
    // never does, so an oversized line is still written.
    if (::stat(path.path.c_str(), &info) == 0 && info.st_size > 0 &&
        static_cast<size_t>(info.st_size) + line.size() + 1 > maxBytes_) {
        PathResult backup = DataFilePath(backupName());
        if (!backup) return fail(backup.error);
        if (IoStatus moved = RenameFile(path.path, backup.path); !moved) return fail(moved.error);
    }

    FILE* out = std::fopen(path.path.c_str(), "ab");
    if (!out) return fail(path.path);
    bool written =
        std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fputc('\n', out) != EOF;
    // Closing flushes buffered bytes, so a write error may first show here.
    bool closed = std::fclose(out) == 0;
    if (!written || !closed) return fail(path.path);
    return true;
}

}  // namespace engine
