// hayride-save: inspect, validate and write the game's save file (docs/save-tool.md).
//
//   hayride-save dump FILE        print the save as JSON
//   hayride-save check FILE       validate it; exit status 1 with the reason when it is not valid
//   hayride-save check FILE --scene N | --assets
//                                 also check its records against build scene N or every level
//   hayride-save write JSON OUT   write a save file from such JSON (atomically: OUT is replaced)
//   hayride-save export FILE [--data-dir DIR]
//                                 write the data folder's save and preferences to one backup file
//   hayride-save import FILE [--data-dir DIR]
//                                 check such a file and put its save and preferences in the folder,
//                                 keeping the files it replaces aside
//
// Exit status: 0 done, 1 the file, the JSON or the backup is not valid or a record does not fit a
// checked level (the reasons on stderr), 2 usage or I/O (the data folder in use among them).
#include <sys/stat.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/AssetRoot.h"
#include "apps/hayride-save/FolderBackup.h"
#include "apps/hayride-save/SaveJson.h"
#include "apps/hayride-save/SceneCheck.h"
#include "engine/io/AtomicFile.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/GameTypes.h"
#include "game/saving/SaveRead.h"
#include "game/saving/SaveRecords.h"

namespace {

constexpr int kOk = 0;
constexpr int kInvalid = 1;
constexpr int kUsage = 2;

int Usage() {
    std::cerr << "usage: hayride-save dump FILE\n"
                 "       hayride-save check FILE [--scene N | --assets]\n"
                 "       hayride-save write JSON OUT\n"
                 "       hayride-save export FILE [--data-dir DIR]\n"
                 "       hayride-save import FILE [--data-dir DIR]\n";
    return kUsage;
}

// The largest JSON form read by write: the JSON of a save is a few times the size of the save.
constexpr std::size_t kMaxJsonBytes = 8 * engine::nrbf::kMaxStreamBytes;

// Reads a whole regular file of at most maxBytes; on failure prints why and returns false.
bool ReadInput(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    engine::Result<std::vector<std::uint8_t>> read = engine::ReadFile(path, maxBytes);
    if (!read) {
        std::cerr << read.error().message << "\n";
        return false;
    }
    bytes = std::move(read).value();
    return true;
}

// Reads and validates a save file; on failure prints the reason and returns the exit status. bytes
// receives the file as read.
int LoadSave(const std::string& path, engine::nrbf::Value& root, std::vector<std::uint8_t>& bytes) {
    if (!ReadInput(path, engine::nrbf::kMaxStreamBytes, bytes)) return kUsage;
    hayride::saveread::SaveRead read = hayride::saveread::ReadSave(bytes);
    for (const std::string& problem : read.problems)
        std::cerr << path << ": not a valid save file: " << problem << "\n";
    if (!read.ok()) return kInvalid;
    root = std::move(read.root);
    return kOk;
}

int Dump(const std::string& path) {
    engine::nrbf::Value root;
    std::vector<std::uint8_t> bytes;
    if (int status = LoadSave(path, root, bytes); status != kOk) return status;
    if (const std::string why = hayride::savejson::CheckShown(root); !why.empty()) {
        std::cerr << path << ": cannot be shown as JSON: " << why << "\n";
        return kInvalid;
    }
    std::cout << hayride::savejson::ToJson(root).dump(2) << "\n";
    return kOk;
}

// What check compares the records with, besides the save's own shape.
struct CheckTarget {
    bool scenes = false;       // --scene or --assets given
    std::optional<int> scene;  // --scene N; unset with --assets (every level)
};

int Check(const std::string& path, const CheckTarget& target) {
    engine::nrbf::Value root;
    std::vector<std::uint8_t> bytes;
    if (int status = LoadSave(path, root, bytes); status != kOk) return status;
    std::size_t records = 0;
    for (const auto& entity : *root.AsMap()) records += entity.value.AsMap()->size();
    std::string fits;
    if (target.scenes) {
        const hayride::app::AssetRoot assets = hayride::app::FindAssetRoot();
        if (assets.assets.empty()) {
            std::cerr << "cannot find the game's assets (looked in " << assets.searched << ")\n";
            return kUsage;
        }
        const hayride::savecheck::SceneCheckResult result =
            hayride::savecheck::CheckAgainstScenes(bytes, *root.AsMap(), assets.assets, target.scene);
        if (!result.error.empty()) {
            std::cerr << result.error << "\n";
            return kUsage;
        }
        for (const std::string& misfit : result.misfits) std::cerr << path << ": " << misfit << "\n";
        if (!result.misfits.empty()) return kInvalid;
        fits = ", all fit " + result.checked;
    }
    std::cout << path << ": ok, " << root.AsMap()->size() << " entities, " << records << " component records"
              << fits << "\n";
    return kOk;
}

// check FILE [--scene N | --assets], the options before or after FILE; nullopt for a usage error.
std::optional<int> CheckCommand(const std::vector<std::string>& args) {
    std::optional<std::string> file;
    CheckTarget target;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--scene" && i + 1 < args.size() && !target.scenes) {
            const std::string& n = args[++i];
            int value = -1;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
            if (ec != std::errc() || end != n.data() + n.size() || value < 0) return std::nullopt;
            target = {true, value};
        } else if (args[i] == "--assets" && !target.scenes) {
            target = {true, std::nullopt};
        } else if (!args[i].starts_with("-") && !file) {
            file = args[i];
        } else {
            return std::nullopt;
        }
    }
    if (!file) return std::nullopt;
    return Check(*file, target);
}

int WriteSave(const std::string& jsonPath, const std::string& out) {
    std::vector<std::uint8_t> text;
    if (!ReadInput(jsonPath, kMaxJsonBytes, text)) return kUsage;
    if (struct stat info{}; ::stat(out.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        std::cerr << out << ": not a regular file; refusing to replace it\n";
        return kUsage;
    }
    auto root = hayride::savejson::Parse(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), hayride::SaveSchema());
    if (!root) {
        std::cerr << jsonPath << ": " << root.error().message << "\n";
        return kInvalid;
    }
    auto bytes = engine::nrbf::Write(root.value(), hayride::SaveSchema());
    if (!bytes) {
        std::cerr << jsonPath << ": " << bytes.error().message << "\n";
        return kInvalid;
    }
    // OUT is either the old file or the whole new one.
    if (const engine::Result<void> written = engine::WriteFileAtomically(out, bytes.value()); !written) {
        std::cerr << written.error().message << "\n";
        return kUsage;
    }
    return kOk;
}

// export|import FILE [--data-dir DIR], the option before or after FILE; nullopt for a usage error.
std::optional<int> BackupCommand(const std::vector<std::string>& args) {
    std::optional<std::string> file, dataDir;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--data-dir" && i + 1 < args.size() && !dataDir) {
            dataDir = args[++i];
            if (dataDir->empty()) {
                std::cerr << "empty value for --data-dir\n";
                return kUsage;
            }
        } else if (!args[i].starts_with("-") && !file) {
            file = args[i];
        } else {
            return std::nullopt;
        }
    }
    if (!file) return std::nullopt;
    const std::string folder = dataDir.value_or("");
    return args[0] == "export" ? hayride::folderbackup::Export(folder, *file)
                               : hayride::folderbackup::Import(folder, *file);
}

}  // namespace

int main(int argc, char** argv) {
    hayride::RegisterAllTypes();  // every command reads or writes saves with the registry's schema
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    if (!args.empty() && args[0] == "check")
        if (std::optional<int> status = CheckCommand(args)) return *status;
    if (args.size() == 3 && args[0] == "write") return WriteSave(args[1], args[2]);
    if (!args.empty() && (args[0] == "export" || args[0] == "import"))
        if (std::optional<int> status = BackupCommand(args)) return *status;
    return Usage();
}
