#pragma once
// The engine's one result type (docs/architecture.md, "Errors"): what an operation that can fail on
// input from outside the program (a file, a save's bytes, scene data, the platform) returns: either
// its product or an Error that says what is wrong and where. Result<void> is the one with no product.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What kind of failure, where a caller acts on it (a file read tells a missing file from a bad one).
enum class ErrorKind {
    Failed,      // anything a caller does not tell apart: bad data, a refused write, a held lock
    Missing,     // nothing at the path
    Unreadable,  // present but cannot be read: a folder, a FIFO or device, no permission, an I/O error
    TooLarge,    // more than the limit the caller set
};

struct Error {
    std::size_t offset = 0;  // byte offset in the input where the fault was found (0 when none)
    std::string message;     // what is wrong, e.g. "string length 4000 runs past the end (12 bytes left)"
    ErrorKind kind = ErrorKind::Failed;

    // An error with no offset, e.g. a file's: Error::Of("cannot open 'save.sav': ...").
    static Error Of(std::string message, ErrorKind kind = ErrorKind::Failed) {
        return {0, std::move(message), kind};
    }
    // An error that lists several faults, one line each (a scene load's).
    static Error OfLines(const std::vector<std::string>& lines) {
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) joined += (i > 0 ? "\n" : "") + lines[i];
        return Of(std::move(joined));
    }
    // The message's lines.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (std::size_t start = 0;;) {
            const std::size_t end = message.find('\n', start);
            lines.push_back(message.substr(start, end - start));
            if (end == std::string::npos) return lines;
            start = end + 1;
        }
    }
    // "at byte 123: <message>"
    std::string ToString() const { return "at byte " + std::to_string(offset) + ": " + message; }
};

// Either a T or an Error.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    // True when it failed with that kind of error.
    bool failedWith(ErrorKind kind) const { return error_ && error_->kind == kind; }
    // Only when ok().
    const T& value() const& { return value_; }
    T& value() & { return value_; }
    T&& value() && { return std::move(value_); }
    const T& operator*() const& { return value_; }
    T& operator*() & { return value_; }
    const T* operator->() const { return &value_; }
    T* operator->() { return &value_; }
    // Only when !ok().
    const Error& error() const { return *error_; }

private:
    T value_{};
    std::optional<Error> error_;
};

// Success with no product, or an Error. `return {};` succeeds.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    bool failedWith(ErrorKind kind) const { return error_ && error_->kind == kind; }
    // Only when !ok().
    const Error& error() const { return *error_; }

private:
    std::optional<Error> error_;
};

}  // namespace engine
