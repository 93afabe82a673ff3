/*
 * Turns JSON into field values and back for the codecs too long for the header, with number
 * helpers that the header's vector codecs share. Every check relies on ctx.Fail not returning: the
 * code after a failed check assumes a good value.
 */
#include "engine/assets/FieldCodec.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/assets/Prefab.h"

namespace engine {
namespace detail {

void FailType(FieldContext& ctx, const char* expected, const nlohmann::json& got) {
    ctx.Fail(std::string("expected ") + expected + ", got " + got.type_name());
    std::abort();  // Fail never returns
}

float ReadNumber(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_number()) FailType(ctx, "a number", j);
    // Past the float range a number would read as an infinity, which no field can work with.
    const double v = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is rejected too; 1e39
    // fails as above the largest float, about 3.4e38.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) ctx.Fail("number out of the float range");
    return static_cast<float>(v);
}

void ReadFloats(const nlohmann::json& j, float* out, size_t count, FieldContext& ctx) {
    if (!j.is_array() || j.size() != count)
        ctx.Fail("expected an array of " + std::to_string(count) + " numbers, got " +
                 (j.is_array() ? std::to_string(j.size()) + " elements" : std::string(j.type_name())));
    // Elements are stored as they are read, so a bad one leaves the earlier ones already written
    // to out.
    for (size_t i = 0; i < count; ++i) out[i] = ReadNumber(j[i], ctx);
}

nlohmann::json WriteFloats(const float* v, size_t count) {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i) out.push_back(v[i]);
    return out;
}

}  // namespace detail

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, FieldContext& ctx) {
    if (j.is_string()) {
        auto c = Color::FromHex(j.get<std::string>());
        if (!c) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = *c;
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Reading into a local array leaves v unchanged if an element is bad. The fourth value
        // starts at 1, so [1, 0, 0] gives an opaque red.
        float c[4] = {0, 0, 0, 1};
        detail::ReadFloats(j, c, j.size(), ctx);
        v = {c[0], c[1], c[2], c[3]};
        return;
    }
    detail::FailType(ctx, "a colour", j);
}

void FieldCodec<PrefabRef>::Read(const nlohmann::json& j, PrefabRef& v, FieldContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) detail::FailType(ctx, "a template name or null", j);
    v.prefab = &ctx.ResolvePrefab(j.get<std::string>());
}

}  // namespace engine

namespace engine {

nlohmann::json FieldCodec<PrefabRef>::Write(const PrefabRef& v, FieldWriter&) {
    // An empty reference is written as null, which Read turns back into an empty one.
    return v ? nlohmann::json(v.prefab->name()) : nlohmann::json();
}

}  // namespace engine
