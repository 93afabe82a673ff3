/*
 * Applies the typed rules of the preferences store on top of the back-end hooks. The getters and
 * HasKey go through Find, and the three public setters funnel into the private set. That method
 * checks the key and then a string value as UTF-8, compares the new value with the stored one, and
 * calls Store only when they differ. Deletes work the same way: a hook that removes something runs
 * only when there is something to remove. A refused value leaves the store as it was, and the
 * caller gets no sign of it beyond a logged warning.
 */
#include "engine/io/Preferences.h"

#include <bit>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80) continue;
        int continuation = 0;
        // The range allowed for the next continuation byte. Only the byte right after the lead can
        // have a narrower one: E0 80 80 fails because its second byte must be at least A0.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        for (int i = 0; i < continuation; ++i, ++p) {
            if (p == end || *p < low || *p > high) return false;
            low = 0x80;
            high = 0xBF;
        }
    }
    return true;
}

// Floats compare by bits so that storing -0 over 0 (or one NaN over another) is still a change.
bool sameValue(const Preferences::Value& a, const Preferences::Value& b) {
    // The alternatives must match first: int 1 and float 1.0 are different values, and std::get
    // below needs both sides to hold a float.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

bool Preferences::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* value = Find(key);
    // No conversion between types: a key set as the float 2.0 and read with GetInt gives
    // defaultValue.
    const auto* stored = value ? std::get_if<std::int32_t>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const auto* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const auto* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    if (Find(key)) Erase(key);
}

void Preferences::DeleteAll() {
    if (!Empty()) EraseAll();
}

void Preferences::set(std::string_view key, Value value) {
    if (!isValidUtf8(key)) {
        Log::Warning("Preferences: refused a key that is not UTF-8");
        return;
    }
    if (const auto* text = std::get_if<std::string>(&value); text && !isValidUtf8(*text)) {
        Log::Warning("Preferences: refused a string value that is not UTF-8 for key '" + std::string(key) +
                     "'");
        return;
    }
    // An unchanged value needs no write, which keeps per-frame sets of the same value cheap.
    if (const Value* old = Find(key); old && sameValue(*old, value)) return;
    Store(key, std::move(value));
}

}  // namespace engine
