/*
 * Prints each event as one line of JSON and flushes it at once, so a run cut short keeps the lines
 * already written.
 */
#include "apps/hayride-sim/Transcript.h"

#include <cmath>

namespace hayride::sim {

Transcript::Transcript(const std::string& path) {
    if (path == "-") {
        out_ = stdout;
    } else {
        out_ = std::fopen(path.c_str(), "w");
        owned_ = true;
    }
}

Transcript::~Transcript() {
    if (out_ && owned_) std::fclose(out_);
}

void Transcript::Write(nlohmann::json event, double time, uint64_t frame) {
    if (!out_) return;
    // Four decimals are kept: 1.23456 becomes 1.2346.
    nlohmann::json line = {{"t", std::round(time * 1e4) / 1e4}, {"frame", frame}};
    // On a clash, the event's own "t" or "frame" wins.
    line.update(event);
    std::string text = line.dump();
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

}  // namespace hayride::sim
