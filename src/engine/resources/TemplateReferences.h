#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Checks before anything is built that every template a content file names ("template":
// "templates/..." anywhere in it) exists and parses, following the templates' own references, so
// a missing file stops the program at start with its path instead of when it is first needed.
class TemplateReferences {
public:
    // `files` are asset paths with their extension ("scenes/Demo 1.json", "templates/x.json").
    // Throws ContentError "<file>: template '<name>' not found (looked for <path>)" or the parse
    // error of a broken file. Returns the number of files read.
    static std::size_t CheckAll(const std::vector<std::string>& files);
};

}  // namespace engine
