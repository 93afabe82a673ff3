#pragma once
// The key-value preferences store: string keys to a 32-bit int, a float or a string. One interface,
// with an in-memory back end (MemoryPreferences) and a file-backed one (FilePreferences).
//
// Sections: values · typed access · persistence · changes as one · back-end hooks

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The store interface; typed rules live here, back ends hold the values. A world reaches its
// player's store through WorldServices::preferences.
class Preferences {
public:
    // ---- values ----

    // One stored value; its alternative is the type it was set with.
    using Value = std::variant<std::int32_t, float, std::string>;

    virtual ~Preferences() = default;

    // ---- typed access ----
    // Keys and string values are UTF-8 text; a Set with invalid UTF-8 is refused with a warning.
    // A getter returns its default when the key is absent or holds another type than it reads.

    bool HasKey(std::string_view key) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Each Set replaces the key's value and type; a change is persisted at once by persistent stores.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // ---- persistence ----

    // Writes any change not yet persisted (after an earlier failed write); true when the backing
    // storage holds the current values. Always true for the in-memory store.
    virtual bool Save() = 0;
    // True when the store's backing file was there but damaged at load, so its values were lost
    // (the store then starts empty). A first launch has no file and is not damaged.
    virtual bool foundDamaged() const { return false; }

    // ---- changes as one ----

    // While a Batch lives, a persistent store holds its changes and persists them together when the
    // outermost Batch ends, so a kill leaves all of them or none. Batches nest.
    class Batch {
    public:
        explicit Batch(Preferences& store) : store_(store) { store_.BeginBatch(); }
        ~Batch() { store_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Preferences& store_;
    };

protected:
    // ---- back-end hooks ----
    // The value under key, or nullptr; valid until the next change.
    virtual const Value* Find(std::string_view key) const = 0;
    virtual void Store(std::string_view key, Value value) = 0;
    // Called only for a key that is present.
    virtual void Erase(std::string_view key) = 0;
    // Called only when at least one key is present.
    virtual void EraseAll() = 0;
    virtual bool Empty() const = 0;
    // Batch's hooks; the in-memory store has nothing to hold.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

private:
    void set(std::string_view key, Value value);
};

}  // namespace engine
