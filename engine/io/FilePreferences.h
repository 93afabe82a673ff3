#pragma once
// The file-backed preferences store: one JSON file, replaced atomically after every change so that a
// killed process never loses a completed Set. A damaged file is moved aside and the store starts empty.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/Preferences.h"

namespace engine {

// The store's file name inside the data folder.
inline constexpr std::string_view kPreferencesFileName = "prefs.json";

// The largest preferences file read: the game keeps a few dozen short keys (about 2 KB); a megabyte
// is room for tens of thousands of levels, and anything larger is treated as a damaged file.
inline constexpr std::size_t kMaxPreferencesFileBytes = std::size_t{1} << 20;

// The values of a preferences file, read by the decoder the store's load uses; the error says why the
// bytes are not one. For tools that check a file before putting it in place, and for putting a file's
// values into a store (a world's preferences).
Result<std::map<std::string, Preferences::Value, std::less<>>> PreferencesFileValues(
    const std::vector<std::uint8_t>& bytes);

// Values owned by the object, mirrored to path() after every change. Main thread only.
class FilePreferences final : public Preferences {
public:
    // Loads the store from path (absent: empty), first removing the temporaries that killed writes
    // left beside it (RemoveLeftoverTemporaries). A file that cannot be read or parsed is renamed to
    // <path>.corrupt-<UTC timestamp> with one warning, and the store starts empty; if it cannot be
    // moved aside the store keeps its values in memory only and never writes over it.
    explicit FilePreferences(std::string path);

    bool Save() override;

    // The file this store persists to.
    const std::string& path() const { return path_; }
    // False when the store keeps its values in memory only (a damaged file could not be moved aside).
    bool persistent() const { return persistent_; }
    bool foundDamaged() const override { return damaged_; }

protected:
    const Value* Find(std::string_view key) const override;
    void Store(std::string_view key, Value value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    bool Empty() const override { return values_.empty(); }
    void BeginBatch() override { ++batchDepth_; }
    void EndBatch() override;

private:
    void load();
    void changed();
    bool write();

    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool persistent_ = true;
    bool damaged_ = false;      // the file was found damaged at load
    int batchDepth_ = 0;        // open Batches: changes wait for the last to end
    bool dirty_ = false;        // a change has not reached the file yet
    bool writeFailed_ = false;  // the last write failed; its warning has been logged
};

}  // namespace engine
