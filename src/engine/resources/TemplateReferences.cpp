/*
 * Walks the template references of content files with an explicit stack: a popped file is loaded,
 * its references are collected recursively, and they are pushed along with the file that named
 * them.
 */
#include "engine/resources/TemplateReferences.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

void CollectReferences(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == "template" && it->is_string())
                out.push_back(it->get<std::string>());
            else
                CollectReferences(*it, out);
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& item : value) CollectReferences(item, out);
    }
}

}  // namespace

std::size_t TemplateReferences::CheckAll(const std::vector<std::string>& files) {
    std::set<std::string> seen;
    std::vector<std::pair<std::string, std::string>> todo;  // file, who named it
    for (const std::string& file : files) todo.emplace_back(file, std::string());
    while (!todo.empty()) {
        auto [file, namedBy] = todo.back();
        todo.pop_back();
        // A file reached twice is skipped here, which also ends the loop when templates name each
        // other in a circle.
        if (!seen.insert(file).second) continue;
        // Starting files have no namer and skip this check. The five characters cut off are the
        // ".json" that each reference ends with once pushed below.
        if (!namedBy.empty() && !Resources::Exists(file))
            throw ContentError(namedBy + ": template '" + file.substr(0, file.size() - 5) +
                               "' not found (looked for " + (Resources::Root() / file).string() + ")");
        std::vector<std::string> references;
        CollectReferences(Resources::LoadJson(file), references);
        for (const std::string& reference : references)
            todo.emplace_back(reference.ends_with(".json") ? reference : reference + ".json", file);
    }
    return seen.size();
}

}  // namespace engine
