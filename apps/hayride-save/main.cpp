// hayride-save: inspect, validate and write the game's save file (docs/save-tool.md).
//
//   hayride-save dump FILE        print the save as JSON
//   hayride-save check FILE       validate it; exit status 1 with the reason when it is not valid
//   hayride-save write JSON OUT   write a save file from such JSON (atomically: OUT is replaced)
//
// Exit status: 0 done, 1 the file or the JSON is not valid (the reason on stderr), 2 usage or I/O.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/hayride-save/SaveJson.h"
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

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads and validates a save file; on failure prints the reason and returns the exit status.
int LoadSave(const std::string& path, engine::nrbf::Value& root) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        std::cerr << path << ": cannot open the file\n";
        return kUsage;
    }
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
    std::ifstream in(jsonPath);
    if (!in) {
        std::cerr << jsonPath << ": cannot open the file\n";
        return kUsage;
    }
    hayride::savejson::Json document = hayride::savejson::Json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        std::cerr << jsonPath << ": not valid JSON\n";
        return kInvalid;
    }
    auto root = hayride::savejson::FromJson(document, hayride::SaveSchema());
    if (!root) {
        std::cerr << jsonPath << ": " << root.error().message << "\n";
        return kInvalid;
    }
    auto bytes = engine::nrbf::Write(root.value(), hayride::SaveSchema());
    if (!bytes) {
        std::cerr << jsonPath << ": " << bytes.error().message << "\n";
        return kInvalid;
    }
    // Written beside OUT, then renamed over it: OUT is either the old file or the whole new one.
    const std::string temporary = out + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.value().data()),
                   static_cast<std::streamsize>(bytes.value().size()));
        file.flush();
        if (!file) {
            std::cerr << temporary << ": cannot write the file\n";
            std::remove(temporary.c_str());
            return kUsage;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, out, error);
    if (error) {
        std::cerr << out << ": cannot replace the file: " << error.message() << "\n";
        std::remove(temporary.c_str());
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
