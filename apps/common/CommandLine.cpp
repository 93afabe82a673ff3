#include "apps/common/CommandLine.h"

#include <stdexcept>

namespace hayride::app {

bool CommandLine::Is(std::string_view name, std::string& value) {
    if (option_ != name || index_ + 1 >= argc_) return false;
    value = value_ = argv_[++index_];
    return true;
}

bool CommandLine::Parse(const std::function<bool(CommandLine&)>& take, const char* usage,
                        std::string& error) {
    for (index_ = 1; index_ < argc_; ++index_) {
        option_ = argv_[index_];
        value_.clear();
        if (Is("--help") || Is("-h")) {
            error = usage;
            return false;
        }
        try {
            if (!take(*this)) {
                error = "unknown or incomplete option '" + option_ + "'\n" + usage;
                return false;
            }
        } catch (const std::invalid_argument&) {
            error = "bad value '" + value_ + "' for " + option_;
            return false;
        } catch (const std::out_of_range&) {
            error = "bad value '" + value_ + "' for " + option_;
            return false;
        }
    }
    return true;
}

}  // namespace hayride::app
