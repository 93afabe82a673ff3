#include "apps/common/TouchScript.h"

#include <fstream>
#include <sstream>

namespace hayride::sim {

std::optional<TouchScript> TouchScript::Parse(const std::string& text, std::string& error) {
    TouchScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double last = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string first;
        if (!(in >> first) || first[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        ScriptCommand c;
        try {
            size_t used = 0;
            c.time = std::stod(first, &used);
            if (used != first.size()) return fail("expected a time in seconds, got '" + first + "'");
        } catch (const std::exception&) {
            return fail("expected a time in seconds, got '" + first + "'");
        }
        if (c.time < last) return fail("times must not decrease");
        last = c.time;
        std::string verb;
        if (!(in >> verb)) return fail("expected a command after the time");
        if (verb == "down" || verb == "move") {
            c.kind = verb == "down" ? ScriptCommand::Kind::Down : ScriptCommand::Kind::Move;
            if (!(in >> c.x >> c.y)) return fail(verb + " needs x and y");
            in >> c.pointer;
        } else if (verb == "up") {
            c.kind = ScriptCommand::Kind::Up;
            in >> c.pointer;
        } else if (verb == "pause") {
            c.kind = ScriptCommand::Kind::Pause;
        } else if (verb == "resume") {
            c.kind = ScriptCommand::Kind::Resume;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        script.commands.push_back(c);
    }
    return script;
}

std::optional<TouchScript> TouchScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = Parse(ss.str(), error);
    if (!parsed) error = path + ": " + error;
    return parsed;
}

}  // namespace hayride::sim
