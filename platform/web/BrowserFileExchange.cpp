#include "platform/web/BrowserFileExchange.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "engine/io/AtomicFile.h"

namespace hayride::platform {
namespace {

// Where the page puts the picked file and its name, in the module's memory file system.
constexpr const char* kPickedPath = "/tmp/hayride-picked";
constexpr const char* kPickedNamePath = "/tmp/hayride-picked.name";

// The page's side, kept as written (a formatter for C++ would split JavaScript's operators). Inside
// EM_JS the preprocessor reads the code: strings in double quotes, no empty character constants.
// clang-format off

// 1 once the browser was handed the download, 0 when it refused (logged on the console).
EM_JS(int, OfferDownload, (const char* name, const char* type, const std::uint8_t* bytes, int size), {
  try {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: UTF8ToString(type) });
    var url = URL.createObjectURL(blob);
    var link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The download has begun long before; a revoked address cannot be saved again by mistake.
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    return 1;
  } catch (e) {
    console.error("hayride: cannot offer the download: " + e);
    return 0;
  }
});

// Opens the picker. Its answer, for TakePicked: Module.hayridePicked = 0 a file (its bytes and name
// written to the paths above), 1 cancelled, 2 larger than maxBytes, 3 unreadable. A later picker's
// answer replaces an earlier one's.
EM_JS(void, OpenPicker, (const char* accept, double maxBytes, const char* path, const char* namePath), {
  var input = document.getElementById("hayride-file");
  if (!input) {
    input = document.createElement("input");
    input.type = "file";
    input.id = "hayride-file";
    // Out of sight rather than display: none, which some phone browsers will not open a picker for.
    input.style.cssText = "position: fixed; left: -100px; top: 0; width: 1px; height: 1px; opacity: 0";
    input.tabIndex = -1;
    document.body.appendChild(input);
  }
  input.accept = UTF8ToString(accept);
  input.value = "";
  var ask = (Module.hayrideAsk || 0) + 1;
  Module.hayrideAsk = ask;
  var file = UTF8ToString(path), fileName = UTF8ToString(namePath);
  var answer = function (outcome, name) {
    if (Module.hayrideAsk != ask) return;
    try { FS.writeFile(fileName, name || ""); } catch (e) {}
    Module.hayridePicked = outcome;
  };
  input.onchange = function () {
    var picked = input.files && input.files[0];
    if (!picked) return answer(1, "");
    if (picked.size > maxBytes) return answer(2, picked.name);
    picked.arrayBuffer().then(function (buffer) {
      try {
        FS.writeFile(file, new Uint8Array(buffer));
        answer(0, picked.name);
      } catch (e) {
        console.error("hayride: cannot take the picked file: " + e);
        answer(3, picked.name);
      }
    }, function (e) {
      console.error("hayride: cannot read the picked file: " + e);
      answer(3, picked.name);
    });
  };
  input.oncancel = function () { answer(1, ""); };
  input.click();
});

// The picker's answer since the last call (see OpenPicker), or -1 when none has come.
EM_JS(int, TakePicked, (), {
  var outcome = Module.hayridePicked;
  if (outcome == undefined) return -1;
  delete Module.hayridePicked;
  return outcome;
});

// clang-format on

std::string ReadText(const char* path) {
    const engine::Result<std::vector<std::uint8_t>> read = engine::ReadFile(path, 4096);
    return read ? std::string(read.value().begin(), read.value().end()) : std::string();
}

}  // namespace

bool BrowserFileExchange::Offer(std::string_view name, std::string_view type,
                                std::span<const std::uint8_t> bytes) {
    return OfferDownload(std::string(name).c_str(), std::string(type).c_str(), bytes.data(),
                         static_cast<int>(bytes.size())) == 1;
}

bool BrowserFileExchange::Ask(std::string_view accept, std::size_t maxBytes,
                              std::function<void(engine::PickedFile)> done) {
    done_ = std::move(done);
    maxBytes_ = maxBytes;
    OpenPicker(std::string(accept).c_str(), static_cast<double>(maxBytes), kPickedPath, kPickedNamePath);
    return true;
}

void BrowserFileExchange::Deliver() {
    const int outcome = TakePicked();
    if (outcome < 0 || !done_) return;
    engine::PickedFile picked;
    picked.name = ReadText(kPickedNamePath);
    using Outcome = engine::PickedFile::Outcome;
    picked.outcome = outcome == 0   ? Outcome::File
                     : outcome == 1 ? Outcome::Cancelled
                     : outcome == 2 ? Outcome::TooLarge
                                    : Outcome::Failed;
    if (picked.outcome == Outcome::File) {
        engine::Result<std::vector<std::uint8_t>> read = engine::ReadFile(kPickedPath, maxBytes_);
        (void)engine::RemoveFile(kPickedPath);
        if (read) {
            picked.bytes = std::move(read).value();
        } else {
            picked.outcome = Outcome::Failed;
            picked.error = read.error().message;
        }
    } else if (picked.outcome == Outcome::Failed) {
        picked.error = "the browser could not read it (see the console)";
    }
    auto done = std::exchange(done_, {});
    done(std::move(picked));
}

}  // namespace hayride::platform
