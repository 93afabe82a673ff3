/*
 * Turns marked-up label text into styled runs, or into plain text, with one left-to-right scanner
 * serving both. Scan hands out each stretch of literal text and passes whatever stands between <
 * and > to ApplyTag, which changes the current style and a stack of open tags. Text is reported
 * before the tag after it is applied, so a callback that reads the shared style sees the one in
 * force for that text. ParseRichText builds runs from it, while StripRichText only joins the text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

enum class Tag { Bold, Italic, Color, Size };

// One entry per tag still open, innermost last. It keeps the whole style from before the tag, but
// closing restores only the attribute that the tag set.
struct Open {
    Tag tag;
    TextStyle before;  // the style to return to when this tag closes
};

// Removes one pair of matching quotes, so size="20" and size='20' both give 20. A lone or
// mismatched quote is left in, which then makes ParseSize refuse the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    // strtof on a copy: the web build's C++ library has no floating-point from_chars. The game never
    // changes the C locale, so the decimal point is '.'.
    const std::string text(v);
    // strtof would skip leading white space, so it is refused here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const float out = std::strtof(text.c_str(), &end);
    // The whole text must be consumed, so "12px" fails. Written as !(out > 0), the test refuses
    // NaN along with zero and negatives.
    if (errno != 0 || end != text.c_str() + text.size() || !(out > 0)) return std::nullopt;
    return out;
}

// Applies the tag in body ("b", "/i", "color=#ff0000", ...) to the stack; false if it is not one.
bool ApplyTag(std::string_view body, TextStyle& style, std::vector<Open>& open) {
    if (!body.empty() && body.front() == '/') {
        std::string_view name = body.substr(1);
        Tag tag;
        if (name == "b")
            tag = Tag::Bold;
        else if (name == "i")
            tag = Tag::Italic;
        else if (name == "color")
            tag = Tag::Color;
        else if (name == "size")
            tag = Tag::Size;
        else
            return false;
        // Closing the innermost open tag of that kind; styles opened after it stay in force.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            // Tags may close out of order: in <b><i>x</b>y</i>, </b> steps over the italic entry,
            // clears only bold and leaves y italic.
            if (it->tag != tag) continue;
            switch (tag) {
                case Tag::Bold:
                    style.bold = it->before.bold;
                    break;
                case Tag::Italic:
                    style.italic = it->before.italic;
                    break;
                case Tag::Color:
                    style.color = it->before.color;
                    break;
                case Tag::Size:
                    style.size = it->before.size;
                    break;
            }
            // A reverse iterator's base() points one element past the one it names, so the step by
            // next is what makes erase hit this entry.
            open.erase(std::next(it).base());
            return true;
        }
        return false;
    }
    TextStyle before = style;
    if (body == "b") {
        open.push_back({Tag::Bold, before});
        style.bold = true;
    } else if (body == "i") {
        open.push_back({Tag::Italic, before});
        style.italic = true;
    } else if (body.starts_with("color=")) {
        auto c = Color::FromHex(Unquote(body.substr(6)));
        // A bad value returns before anything is pushed, so stack and style stay as they were and
        // the tag can be shown as text.
        if (!c) return false;
        open.push_back({Tag::Color, before});
        style.color = *c;
    } else if (body.starts_with("size=")) {
        auto s = ParseSize(Unquote(body.substr(5)));
        if (!s) return false;
        open.push_back({Tag::Size, before});
        style.size = *s;
    } else {
        return false;
    }
    return true;
}

template <class OnText>
void Scan(std::string_view markup, TextStyle& style, std::vector<Open>& open, OnText&& onText) {
    size_t i = 0;
    while (i < markup.size()) {
        size_t lt = markup.find('<', i);
        if (lt == std::string_view::npos) {
            onText(markup.substr(i));
            return;
        }
        if (lt > i) onText(markup.substr(i, lt - i));
        size_t gt = markup.find('>', lt + 1);
        size_t nextLt = markup.find('<', lt + 1);
        // A < that comes before the next > means this one opens no tag. Only that single character
        // is emitted and scanning resumes right after it, so "a < b <b>c" still finds its bold
        // tag.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt) ||
            !ApplyTag(markup.substr(lt + 1, gt - lt - 1), style, open)) {
            onText(markup.substr(lt, 1));
            i = lt + 1;
            continue;
        }
        i = gt + 1;
    }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base) {
    std::vector<TextRun> runs;
    TextStyle style = base;
    std::vector<Open> open;
    Scan(markup, style, open, [&](std::string_view text) {
        if (text.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // Scan splits literal text at a refused <, and a tag may change nothing, so equal
            // neighbours are joined here: "a < b" arrives as three pieces and leaves as one run.
            if (last.bold == style.bold && last.italic == style.italic && last.color == style.color &&
                last.size == style.size) {
                last.text += text;
                return;
            }
        }
        runs.push_back({std::string(text), style.bold, style.italic, style.color, style.size});
    });
    return runs;
}

std::string StripRichText(std::string_view markup) {
    std::string out;
    // The style is never read here, but the tags must still be tracked: </b> is removed only if a
    // <b> is open, and otherwise stays in the text.
    TextStyle style;
    std::vector<Open> open;
    Scan(markup, style, open, [&](std::string_view text) { out += text; });
    return out;
}

}  // namespace engine
