#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/LayerTable.h"

// Puts a layer table of a test's own in place (or only the engine's names) and brings back the
// one before it when it goes: an enclosing scope's table, else the file loaded before (the
// game's, which every test starts with).
class LayerTableScope {
public:
    LayerTableScope() { Apply(); }
    explicit LayerTableScope(nlohmann::json table, std::string file = "test/layers.json")
        : table_(std::move(table)), file_(std::move(file)) {
        Apply();
    }
    ~LayerTableScope() {
        current_ = outer_;
        if (outer_)
            outer_->Apply();
        else if (!previous_.empty())
            engine::LayerTable::Load(previous_);
        else
            engine::LayerTable::Reset();
    }
    LayerTableScope(const LayerTableScope&) = delete;
    LayerTableScope& operator=(const LayerTableScope&) = delete;

private:
    void Apply() {
        if (file_.empty())
            engine::LayerTable::Reset();
        else
            engine::LayerTable::Load(table_, file_);
        current_ = this;
    }

    static inline LayerTableScope* current_ = nullptr;
    LayerTableScope* outer_ = current_;
    std::string previous_ = engine::LayerTable::file();
    nlohmann::json table_;
    std::string file_;
};
