#include "game/saving/SavingSystem.h"

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "engine/scene/World.h"
#include "game/flow/VersionManager.h"
#include "game/saving/SaveRecords.h"
#include "game/saving/SaveableEntity.h"

namespace hayride {

std::string SavingSystem::GetPathFromSaveFile(const std::string& saveFile) const {
    // The name is the player's save slot, never a path: no separators, no "..", not empty.
    if (saveFile.empty() || saveFile.find("..") != std::string::npos ||
        saveFile.find_first_of("/\\") != std::string::npos) {
        engine::Log::Error("save file name '" + saveFile + "' rejected: not a plain file name");
        return {};
    }
    auto joined = engine::JoinDataPath(engine::CurrentDataFolder(), saveFile + kExtension);
    if (!joined.ok()) {
        engine::Log::Error("save file name '" + saveFile + "' rejected: " + joined.error);
        return {};
    }
    return joined.path;
}

std::optional<engine::nrbf::Map> SavingSystem::ReadFile(const std::string& path, std::string& error) const {
    engine::ReadResult read = engine::ReadFile(path, engine::nrbf::kMaxStreamBytes);
    if (read.outcome == engine::ReadOutcome::Missing) return engine::nrbf::Map{};
    if (read.outcome != engine::ReadOutcome::Ok) {
        error = read.error;
        return std::nullopt;
    }
    if (read.bytes.empty()) return engine::nrbf::Map{};
    auto result = engine::nrbf::Read(read.bytes, SaveSchema());
    if (!result) {
        error = result.error().ToString();
        return std::nullopt;
    }
    const engine::nrbf::Map* root = result.value().AsMap();
    if (!root) {
        error = "the root is not a map";
        return std::nullopt;
    }
    return *root;
}

void SavingSystem::CaptureInto(engine::nrbf::Map& root) const {
    for (SaveableEntity* entity : world().FindObjectsOfType<SaveableEntity>(true))
        engine::nrbf::Set(root, entity->GetUniqueIdentifier(), entity->CaptureState());
}

void SavingSystem::RestoreFrom(const engine::nrbf::Map& root) const {
    for (SaveableEntity* entity : world().FindObjectsOfType<SaveableEntity>(true))
        if (const engine::nrbf::Value* state = engine::nrbf::Find(root, entity->GetUniqueIdentifier()))
            entity->RestoreState(*state);
}

bool SavingSystem::Save(const std::string& saveFile) {
    std::string path = GetPathFromSaveFile(saveFile);
    if (path.empty()) return false;
    std::string error;
    std::optional<engine::nrbf::Map> root = ReadFile(path, error);
    if (!root) {
        engine::Log::Error("not saving: " + path + " cannot be read (" + error + ") and is kept as it is");
        return false;
    }
    CaptureInto(*root);
    auto bytes = engine::nrbf::Write(engine::nrbf::Value(std::move(*root)), SaveSchema());
    if (!bytes) {
        engine::Log::Error("not saving " + path + ": " + bytes.error().message);
        return false;
    }
    if (auto status = engine::WriteFileAtomically(path, std::span<const uint8_t>(bytes.value()));
        !status.ok()) {
        engine::Log::Error("saving " + path + " failed: " + status.error);
        return false;
    }
    return true;
}

void SavingSystem::Load(const std::string& saveFile) {
    VersionManager* version = world().FindObjectOfType<VersionManager>(true);
    bool hasSaved = version->HasSavedVersion();
    bool newer = version->IsNewer();
    if (!hasSaved || (newer && wipeOnNewVersion)) {
        Delete(saveFile);
        return;
    }
    std::string path = GetPathFromSaveFile(saveFile);
    if (path.empty()) return;
    std::string error;
    std::optional<engine::nrbf::Map> root = ReadFile(path, error);
    if (!root) {
        SetAside(path, error);
        return;
    }
    RestoreFrom(*root);
}

void SavingSystem::Delete(const std::string& saveFile) {
    std::string path = GetPathFromSaveFile(saveFile);
    if (path.empty()) return;
    if (auto status = engine::RemoveFile(path); !status.ok())
        engine::Log::Error("cannot delete " + path + ": " + status.error);
}

void SavingSystem::SetAside(const std::string& path, const std::string& reason) const {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", std::gmtime(&now));
    std::string aside = path + ".corrupt-" + stamp;
    for (int n = 2; engine::FileExists(aside); ++n)
        aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (auto status = engine::RenameFile(path, aside); !status.ok()) {
        engine::Log::Error("save file " + path + " cannot be read (" + reason + ") nor moved aside (" +
                           status.error + "); it is kept and progress is not saved");
        return;
    }
    engine::Log::Error("save file " + path + " cannot be read (" + reason + "); kept as " + aside +
                       ", starting from an empty save");
}

}  // namespace hayride
