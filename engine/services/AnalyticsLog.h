#pragma once
// The analytics log file in the data folder: one JSON line appended per event. When a line would take
// the file past its cap, the file is renamed to the backup name (replacing an older backup) and a new
// one begins, so the log never holds more than about twice the cap.

#include <cstddef>
#include <string>

namespace engine {

class AnalyticsLog {
public:
    // fileName is a plain name inside the data folder; maxBytes is the cap of one file.
    AnalyticsLog(std::string fileName, size_t maxBytes);

    // Appends line and a newline to the log in folder. Nothing (and true) when the folder or the file
    // name is empty; false, with one warning in the log, when the file cannot be written or is not a regular
    // file (a symbolic link, a FIFO: see AppendFile).
    bool Append(const std::string& folder, const std::string& line);

    const std::string& fileName() const { return fileName_; }
    // "analytics.jsonl" rotates to "analytics.1.jsonl".
    std::string backupName() const;
    size_t maxBytes() const { return maxBytes_; }

private:
    std::string fileName_;
    size_t maxBytes_;
    bool warned_ = false;
};

}  // namespace engine
