#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Broken content (a template, scene or data file): stops the program with a message that names
// the file and what is wrong.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
