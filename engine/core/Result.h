#pragma once
// The engine's one result type (docs/architecture.md, "Errors"): what an operation that can fail on
// input from outside the program (a file, a save's bytes, scene data, the platform) returns: either
// its product or an Error that says what is wrong and where.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace engine {

struct Error {
    std::size_t offset = 0;  // byte offset in the input where the fault was found (0 when none)
    std::string message;     // what is wrong, e.g. "string length 4000 runs past the end (12 bytes left)"

    // "at byte 123: <message>"
    std::string ToString() const { return "at byte " + std::to_string(offset) + ": " + message; }
};

// Either a T or an Error.
template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const& { return value_; }
    T& value() & { return value_; }
    T&& value() && { return std::move(value_); }
    // Only when !ok().
    const Error& error() const { return *error_; }

private:
    T value_{};
    std::optional<Error> error_;
};

}  // namespace engine
