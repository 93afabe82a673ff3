/*
 * Turns script text into a list of timed commands, rejecting the whole script at the first bad
 * line rather than keeping part of it. Load reads the file under a size cap and passes its text to
 * Parse, which splits each line into words and checks them with the two token helpers. Commands
 * stay in file order and their times never go back, so a player can walk them once with a single
 * index.
 */
#include "apps/common/TouchScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/io/AtomicFile.h"

namespace hayride::sim {

namespace {

// A whole token as a finite number (no "inf", "nan" or trailing characters).
template <class T>
bool FiniteNumber(const std::string& token, T& out) {
    if (token.empty() || std::isspace(static_cast<unsigned char>(token[0]))) return false;
    char* end = nullptr;
    const double value = std::strtod(token.c_str(), &end);
    // The range is checked before the cast because converting a double too large for a float is
    // undefined. For a float target, "1e39" is finite as a double but above the float maximum of
    // about 3.4e38, so it is refused.
    if (end != token.c_str() + token.size() || !std::isfinite(value) ||
        std::abs(value) > static_cast<double>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(value);
    return true;
}

constexpr int kMaxScreenPixels = 1 << 16;

// out can change even when the result is false: "12x" stores 12 and then fails on the leftover x.
// Callers must drop the value on failure, as Parse does by giving up the script.
bool WholeInt(const std::string& token, int& out) {
    const auto [end, failure] = std::from_chars(token.data(), token.data() + token.size(), out);
    return !token.empty() && failure == std::errc() && end == token.data() + token.size();
}

}  // namespace

std::optional<TouchScript> TouchScript::Parse(const std::string& text, std::string& error) {
    TouchScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double last = 0;
    bool screenGiven = false;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++number;
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(std::move(word));
        if (words.empty() || words[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (words[0] == "screen") {
            // The whole script's coordinate space, so it is said once, before any touch.
            if (screenGiven) return fail("a second screen line");
            if (!script.commands.empty()) return fail("screen comes before the first command");
            // The word count is tested first, since the later conditions index words[1] and
            // words[2]. Both sides must be at least 1 because a scaled replay divides by them.
            if (words.size() != 3 || !WholeInt(words[1], script.screenWidth) ||
                !WholeInt(words[2], script.screenHeight) || script.screenWidth < 1 ||
                script.screenHeight < 1 || script.screenWidth > kMaxScreenPixels ||
                script.screenHeight > kMaxScreenPixels)
                return fail("screen needs a width and a height in whole pixels");
            screenGiven = true;
            continue;
        }
        ScriptCommand c;
        if (!FiniteNumber(words[0], c.time) || c.time < 0)
            return fail("expected a time in seconds, got '" + words[0] + "'");
        // Equal times are allowed, so several fingers can act at the same moment, in the order
        // written.
        if (c.time < last) return fail("times must not decrease");
        last = c.time;
        if (words.size() < 2) return fail("expected a command after the time");
        const std::string& verb = words[1];
        // Marks the first word not yet consumed. In "2.5 down 100 200 1" it is 4 after the
        // coordinates, words[4] is the pointer, and it ends at 5, the word count, so nothing is
        // left over.
        std::size_t used = 2;  // words taken
        if (verb == "down" || verb == "move") {
            c.kind = verb == "down" ? ScriptCommand::Kind::Down : ScriptCommand::Kind::Move;
            if (words.size() < 4 || !FiniteNumber(words[2], c.x) || !FiniteNumber(words[3], c.y))
                return fail(verb + " needs x and y");
            used = 4;
        } else if (verb == "up") {
            // x and y stay 0 here; the player takes the position from where that finger last was.
            c.kind = ScriptCommand::Kind::Up;
        } else if (verb == "pause") {
            c.kind = ScriptCommand::Kind::Pause;
        } else if (verb == "resume") {
            c.kind = ScriptCommand::Kind::Resume;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        const bool takesPointer =
            c.kind != ScriptCommand::Kind::Pause && c.kind != ScriptCommand::Kind::Resume;
        // The pointer is optional and stays 0 when left out. Pause and resume take none, so the 1
        // in "3 pause 1" falls through to the check for leftover words.
        if (takesPointer && words.size() > used) {
            if (!WholeInt(words[used], c.pointer) || c.pointer < 0)
                return fail("expected a pointer number, got '" + words[used] + "'");
            ++used;
        }
        if (words.size() > used) return fail("unexpected '" + words[used] + "' after the command");
        script.commands.push_back(c);
    }
    return script;
}

std::optional<TouchScript> TouchScript::Load(const std::string& path, std::string& error) {
    const engine::Result<std::vector<std::uint8_t>> read = engine::ReadFile(path, kMaxTouchScriptBytes);
    if (!read) {
        error = "cannot read the script: " + read.error().message;
        return std::nullopt;
    }
    auto parsed = Parse(std::string(read.value().begin(), read.value().end()), error);
    if (!parsed) error = path + ": " + error;
    return parsed;
}

}  // namespace hayride::sim
