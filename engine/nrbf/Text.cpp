/*
 * Prints a value by walking it depth first and appending to one string. ToText starts Append at
 * depth 0; Append recurses through map entries and hands records to AppendRecord, which recurses
 * through members that refer to records. Whoever calls either has already written what stands
 * before the value on its line, so depth indents only the lines inside the braces and the closing
 * brace.
 */
#include "engine/nrbf/Text.h"

#include <bit>
#include <cstdio>

namespace engine::nrbf {
namespace {

void Quote(std::string& out, const std::string& s) {
    out += '"';
    // Unsigned, so that byte 0xC3 prints as \xc3; a signed char would widen to a negative int and
    // print as ffffffc3.
    for (unsigned char c : s) {
        if (c >= 0x20 && c <= 0x7E && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    out += '"';
}

void Indent(std::string& out, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void AppendRecord(std::string& out, const Record& record, int depth) {
    out += "record ";
    out += record.type;
    out += " {\n";
    for (const Member& member : record.members) {
        Indent(out, depth + 1);
        out += member.name;
        out += " = ";
        if (const auto* i = std::get_if<std::int32_t>(&member.value)) {
            out += "int32 " + std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&member.value)) {
            char bits[16];
            // A decimal form could print 0.0 and -0.0 or two NaNs alike, though operator== tells
            // them apart.
            std::snprintf(bits, sizeof bits, "0x%08x", std::bit_cast<std::uint32_t>(*f));
            out += "single ";
            out += bits;
        } else if (const RecordRef& ref = std::get<RecordRef>(member.value); ref) {
            AppendRecord(out, *ref, depth + 1);
        } else {
            out += "null";
        }
        out += '\n';
    }
    Indent(out, depth);
    out += '}';
}

void Append(std::string& out, const Value& value, int depth) {
    switch (value.kind()) {
        case Kind::Null:
            out += "null";
            break;
        case Kind::Int32:
            out += "int " + std::to_string(*value.AsInt32());
            break;
        case Kind::Ints: {
            out += "List<int> [";
            const IntList& list = *value.AsIntList();
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (i) out += ", ";
                out += std::to_string(list[i]);
            }
            out += ']';
            break;
        }
        case Kind::Strings: {
            out += "List<string> [";
            const StringList& list = *value.AsStringList();
            const NullRuns& nulls = *value.StringListNulls();
            auto run = nulls.begin();
            const char* separator = "";
            // Goes one step past the last string so that a run after it is printed too. Strings a,
            // b with runs {0, 2} and {2, 1} give null x2, "a", "b", null.
            for (std::size_t i = 0; i <= list.size(); ++i) {
                if (run != nulls.end() && run->before == i) {
                    out += separator;
                    out += "null";
                    if (run->count > 1) out += " x" + std::to_string(run->count);
                    separator = ", ";
                    ++run;
                }
                if (i == list.size()) break;
                out += separator;
                Quote(out, list[i]);
                separator = ", ";
            }
            out += ']';
            break;
        }
        case Kind::Dictionary: {
            out += "map {\n";
            for (const MapEntry& entry : *value.AsMap()) {
                Indent(out, depth + 1);
                Quote(out, entry.key);
                out += " = ";
                Append(out, entry.value, depth + 1);
                out += '\n';
            }
            Indent(out, depth);
            out += '}';
            break;
        }
        case Kind::Record:
            AppendRecord(out, *value.AsRecord(), depth);
            break;
    }
}

}  // namespace

std::string ToText(const Value& value) {
    std::string out;
    Append(out, value, 0);
    out += '\n';
    return out;
}

}  // namespace engine::nrbf
