#pragma once
// The simulator's transcript: one JSON object per line, each with the game time "t" and the frame.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace hayride::sim {

class Transcript {
public:
    // Writes to the file at path, or to standard output for "-".
    explicit Transcript(const std::string& path);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    bool ok() const { return out_ != nullptr; }
    // Adds "t" and "frame" to the event and writes it as one line.
    void Write(nlohmann::json event, double time, uint64_t frame);

private:
    FILE* out_ = nullptr;
    bool owned_ = false;
};

}  // namespace hayride::sim
