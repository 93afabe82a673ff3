// hayride-save: inspect, validate and write the game's save file (docs/save-tool.md).
//
//   hayride-save dump FILE        print the save as JSON
//   hayride-save check FILE       validate it; exit status 1 with the reason when it is not valid
//   hayride-save write JSON OUT   write a save file from such JSON (atomically: OUT is replaced)
//
// Exit status: 0 done, 1 the file or the JSON is not valid (the reason on stderr), 2 usage or I/O.
#include <sys/stat.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/hayride-save/SaveJson.h"
#include "engine/io/AtomicFile.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/saving/SaveRecords.h"

namespace {

constexpr int kOk = 0;
constexpr int kInvalid = 1;
constexpr int kUsage = 2;

int Usage() {
    std::cerr << "usage: hayride-save dump FILE\n"
                 "       hayride-save check FILE\n"
                 "       hayride-save write JSON OUT\n";
    return kUsage;
}

// The largest JSON form read by write: the JSON of a save is a few times the size of the save.
constexpr std::size_t kMaxJsonBytes = 8 * engine::nrbf::kMaxStreamBytes;

// Reads a whole regular file of at most maxBytes; on failure prints why and returns false.
bool ReadInput(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    engine::ReadResult read = engine::ReadFile(path, maxBytes);
    if (!read.ok()) {
        std::cerr << read.error << "\n";
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

// Reads and validates a save file; on failure prints the reason and returns the exit status.
int LoadSave(const std::string& path, engine::nrbf::Value& root) {
    std::vector<std::uint8_t> bytes;
    if (!ReadInput(path, engine::nrbf::kMaxStreamBytes, bytes)) return kUsage;
    if (bytes.empty()) {  // the game reads an empty file as an empty save
        root = engine::nrbf::Map{};
        return kOk;
    }
    auto read = engine::nrbf::Read(bytes, hayride::SaveSchema());
    if (!read) {
        std::cerr << path << ": not a valid save file: " << read.error().ToString() << "\n";
        return kInvalid;
    }
    const std::vector<std::string> problems = hayride::savejson::CheckShape(read.value());
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            std::cerr << path << ": not a valid save file: " << problem << "\n";
        return kInvalid;
    }
    root = std::move(read).value();
    return kOk;
}

int Dump(const std::string& path) {
    engine::nrbf::Value root;
    if (int status = LoadSave(path, root); status != kOk) return status;
    std::cout << hayride::savejson::ToJson(root).dump(2) << "\n";
    return kOk;
}

int Check(const std::string& path) {
    engine::nrbf::Value root;
    if (int status = LoadSave(path, root); status != kOk) return status;
    std::size_t records = 0;
    for (const auto& entity : *root.AsMap()) records += entity.value.AsMap()->size();
    std::cout << path << ": ok, " << root.AsMap()->size() << " entities, " << records
              << " component records\n";
    return kOk;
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
    if (const engine::IoStatus written = engine::WriteFileAtomically(out, bytes.value()); !written) {
        std::cerr << written.error << "\n";
        return kUsage;
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    if (args.size() == 2 && args[0] == "check") return Check(args[1]);
    if (args.size() == 3 && args[0] == "write") return WriteSave(args[1], args[2]);
    return Usage();
}
