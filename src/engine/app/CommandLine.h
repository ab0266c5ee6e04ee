#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Parses "--name", "--name VALUE" and "--name=VALUE" arguments into variables the program
// registered, one line per option. A value may not start with "--", so a forgotten value reads as
// missing instead of swallowing the next option. A repeated option keeps its last value.
class CommandLine {
public:
    // Turns a value into the target; returns an error text (naming what was expected) or nothing.
    using Setter = std::function<std::optional<std::string>(std::string_view value)>;

    explicit CommandLine(std::string program, std::string summary = {});

    void AddFlag(std::string name, std::string help, bool& target);
    void AddText(std::string name, std::string valueName, std::string help, std::string& target);
    // Whole numbers in [min, max]; anything else (signs out of range, trailing letters) is refused.
    void AddNumber(std::string name, std::string valueName, std::string help, int& target, int min, int max);
    void AddNumber(std::string name, std::string valueName, std::string help,
                   std::optional<uint32_t>& target);
    // Any other kind of value.
    void AddOption(std::string name, std::string valueName, std::string help, Setter setter);

    struct Result {
        bool ok = true;
        // The offending argument as written ("--frmes", "--fps").
        std::string option;
        // One line for the person: "unknown option '--frmes'".
        std::string error;
        explicit operator bool() const { return ok; }
    };
    // `args` excludes the program name.
    Result Parse(const std::vector<std::string>& args);
    Result Parse(int argc, const char* const* argv);

    // Every option with its value name and help, aligned, one per line.
    std::string Usage() const;
    const std::string& program() const { return program_; }

private:
    struct Entry {
        std::string name;
        std::string valueName;  // empty for a flag
        std::string help;
        Setter setter;
    };
    void Add(Entry entry);
    const Entry* FindEntry(std::string_view name) const;

    std::string program_;
    std::string summary_;
    std::vector<Entry> entries_;
};

}  // namespace engine
