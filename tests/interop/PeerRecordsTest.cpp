// The C# peer's record types (SaveRecords.cs) against the schema the game's registrations declare:
// the same full type names, the same members in the same order and of the same kinds, so the peer
// cannot drift from the game. Reads the C# source; needs no Mono.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/saving/SaveRecords.h"

namespace {

// Full type name -> "kind name" per public field, from a C# file of plain nested records.
std::map<std::string, std::vector<std::string>> PeerTypes(const std::string& source) {
    std::map<std::string, std::vector<std::string>> types;
    struct Scope {
        std::string name;
        bool isNamespace;
        int depth;  // the brace depth it opened at
    };
    std::vector<Scope> scopes;
    std::string pending;
    bool pendingIsNamespace = false;
    int depth = 0;
    const std::regex declaration(R"(^\s*namespace\s+([\w.]+)|^\s*public\s+(?:class|struct)\s+(\w+))");
    const std::regex field(R"(^\s*public\s+([\w.]+)\s+(\w+)\s*;)");
    auto fullName = [&] {
        std::string name;
        for (size_t i = 0; i < scopes.size(); ++i)
            name += i == 0 ? scopes[i].name : (scopes[i - 1].isNamespace ? "." : "+") + scopes[i].name;
        return name;
    };
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, declaration)) {
            pendingIsNamespace = m[1].matched;
            pending = pendingIsNamespace ? m[1].str() : m[2].str();
        }
        if (std::regex_search(line, m, field)) types[fullName()].push_back(m[1].str() + " " + m[2].str());
        for (char c : line) {
            if (c == '{') {
                ++depth;
                if (!pending.empty()) scopes.push_back({pending, pendingIsNamespace, depth}), pending.clear();
            } else if (c == '}') {
                if (!scopes.empty() && scopes.back().depth == depth) scopes.pop_back();
                --depth;
            }
        }
    }
    return types;
}

}  // namespace

TEST(PeerRecords, TheCSharpRecordTypesMatchTheDeclaredSchema) {
    std::ifstream in(HAYRIDE_PEER_RECORDS_CS);
    ASSERT_TRUE(in) << HAYRIDE_PEER_RECORDS_CS;
    auto peer = PeerTypes(std::string(std::istreambuf_iterator<char>(in), {}));

    std::map<std::string, std::vector<std::string>> declared;
    for (const auto& type : hayride::SaveSchema().types)
        for (const auto& member : type.members) {
            std::string kind = member.kind == engine::nrbf::MemberKind::Int32    ? "int"
                               : member.kind == engine::nrbf::MemberKind::Single ? "float"
                                                                                 : member.recordType;
            declared[type.fullName].push_back(kind + " " + member.name);
        }
    ASSERT_FALSE(declared.empty());
    EXPECT_EQ(peer, declared);
}
