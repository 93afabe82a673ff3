#pragma once
// Whole-file reads and crash-safe whole-file replacement over POSIX calls (also available under the
// browser build's POSIX layer).
//
// Sections: results · reading and small file operations · atomic replace · replace listener ·
// fault injection for tests · kill points

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// ---- results ----

// A file operation returns engine::Result (engine/core/Result.h): on failure a message naming the
// file and the reason. ReadFile tells its failures apart by the error's kind.

// ---- reading and small file operations ----

// Reads a whole regular file of at most maxBytes; the caller owns the bytes. On failure the error's
// kind is Missing: nothing at the path; Unreadable: present but cannot be read (a folder, a FIFO or
// device, no permission, an I/O error); TooLarge: more than maxBytes (the message names the file and
// the limit).
Result<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::size_t maxBytes);
// True when a regular file exists at the path.
bool FileExists(const std::string& path);
// Removes a file; a path with nothing at it counts as success.
Result<void> RemoveFile(const std::string& path);
// Renames (moves) a file, replacing anything at the destination; both must be on one file system.
Result<void> RenameFile(const std::string& from, const std::string& to);

// A free name beside path for keeping a file aside: "<path>.<tag>-<UTC time>", with a counter when
// an earlier one from the same second exists (e.g. "save.sav.old-20240102T030405Z").
std::string AsideName(const std::string& path, std::string_view tag);

// ---- atomic replace ----

// Replaces the file at path with bytes: writes a uniquely named temporary file in the same folder,
// flushes it to storage, renames it over the target and syncs the folder where supported. On any
// failure the temporary is removed and the target keeps its previous content (or stays absent).
Result<void> WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
Result<void> WriteFileAtomically(const std::string& path, std::string_view bytes);
// Removes the temporaries that a WriteFileAtomically killed before its rename left beside path: its
// own ("<path>.tmp-<pid>-<n>") and those of the copies kept aside under AsideName
// ("<path>.<tag>-<UTC time>[-<n>].tmp-<pid>-<n>"); regular files of exactly those names only, never an
// aside itself. Returns how many were removed. Call it before the first write of a run.
int RemoveLeftoverTemporaries(const std::string& path);

// ---- replace listener ----

// Called with the path after every successful WriteFileAtomically, on the writing thread. The
// platform uses it to make the data folder durable where that is a step of its own (the browser's
// IndexedDB mirror). An empty function removes the listener. Process-wide; main thread only.
void SetFileReplacedListener(std::function<void(const std::string& path)> listener);

// ---- fault injection for tests ----

// The steps of WriteFileAtomically at which a fault can be injected.
enum class AtomicWriteStep { Open, Write, Flush, Rename };

// A fault for every later WriteFileAtomically until cleared.
struct AtomicWriteFault {
    AtomicWriteStep step = AtomicWriteStep::Write;
    std::size_t afterBytes = 0;   // for Write: bytes that reach the temporary file before the failure
    bool leaveTemporary = false;  // simulate a killed process: skip removing the temporary file
};

// Installs (or with nullopt, clears) the process-wide injected fault. Tests only; not thread-safe.
void SetAtomicWriteFault(std::optional<AtomicWriteFault> fault);

// ---- kill points ----

// Every change this layer makes to a file passes a kill point first: creating a temporary
// ("write"), renaming ("rename"), removing ("remove"), appending ("append"). A crash test installs
// a hook that ends the process at one of them, as a kill there would; an empty function removes it.
// Process-wide; main thread only.
using KillPointHook = std::function<void(std::string_view change, const std::string& path)>;
void SetKillPointHook(KillPointHook hook);
// Passes the kill point of a change; called by the file layer and by other writers of the data
// folder.
void KillPoint(std::string_view change, const std::string& path);

}  // namespace engine
