#pragma once

#include <string>
#include <string_view>

#include "engine/sdk/Localization.h"

namespace localization_test {

// Switches the run's texts to a language for one scope and back to the one before.
class UseLanguage {
public:
    explicit UseLanguage(std::string_view language) : before_(engine::Localization::Instance().Language()) {
        engine::Localization::Instance().SetLanguage(language);
    }
    ~UseLanguage() { engine::Localization::Instance().SetLanguage(before_); }
    UseLanguage(const UseLanguage&) = delete;
    UseLanguage& operator=(const UseLanguage&) = delete;

private:
    std::string before_;
};

}  // namespace localization_test
