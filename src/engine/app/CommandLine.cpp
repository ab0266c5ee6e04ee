/*
 * Parses command-line options against a table of entries, each holding a name, a value name, a
 * help text and a setter. The Add functions wrap a target variable in a setter, Parse looks up
 * each argument and runs its setter, and Usage prints the same table. Setters return an error text
 * or nothing, and Parse stops at the first error. Targets are captured by reference, so they must
 * live as long as the parser may run.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace engine {

namespace {

// The whole text must be a number within the range: "12px" fails because parsing stops before the
// end, and "8" fails for a range of 16 to 16384. On failure `out` keeps its value.
template <class T>
std::optional<std::string> ParseWhole(std::string_view value, T min, T max, T& out) {
    T v{};
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, v);
    if (value.empty() || ec != std::errc() || ptr != end || v < min || v > max)
        return "expects a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
               ", got '" + std::string(value) + "'";
    out = v;
    return std::nullopt;
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {}

void CommandLine::Add(Entry entry) {
    // Re-registering replaces, so a game may narrow an engine option's range.
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == entry.name; });
    // Replacing in place keeps the option's position in the usage text; the old setter and its
    // target are dropped.
    if (it != entries_.end())
        *it = std::move(entry);
    else
        entries_.push_back(std::move(entry));
}

void CommandLine::AddFlag(std::string name, std::string help, bool& target) {
    // The empty value name is what marks an entry as a flag for Parse and Usage.
    Add({std::move(name), {}, std::move(help), [&target](std::string_view) -> std::optional<std::string> {
             target = true;
             return std::nullopt;
         }});
}

void CommandLine::AddText(std::string name, std::string valueName, std::string help, std::string& target) {
    Add({std::move(name), std::move(valueName), std::move(help),
         [&target](std::string_view v) -> std::optional<std::string> {
             if (v.empty()) return std::string("needs a non-empty value");
             target = std::string(v);
             return std::nullopt;
         }});
}

void CommandLine::AddNumber(std::string name, std::string valueName, std::string help, int& target, int min,
                            int max) {
    Add({std::move(name), std::move(valueName), std::move(help),
         [&target, min, max](std::string_view v) { return ParseWhole<int>(v, min, max, target); }});
}

void CommandLine::AddNumber(std::string name, std::string valueName, std::string help,
                            std::optional<uint32_t>& target) {
    Add({std::move(name), std::move(valueName), std::move(help),
         [&target](std::string_view v) -> std::optional<std::string> {
             // Parsed into a local first, so a refused value leaves the optional as it was.
             uint32_t out = 0;
             if (auto err = ParseWhole<uint32_t>(v, 0, std::numeric_limits<uint32_t>::max(), out)) return err;
             target = out;
             return std::nullopt;
         }});
}

void CommandLine::AddOption(std::string name, std::string valueName, std::string help, Setter setter) {
    Add({std::move(name), std::move(valueName), std::move(help), std::move(setter)});
}

const CommandLine::Entry* CommandLine::FindEntry(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// Setters run as their options are met: a repeated option is applied again, and options ahead of a
// failing one have already taken effect.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    auto fail = [](std::string option, std::string error) {
        return Result{false, std::move(option), std::move(error)};
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The length test also refuses a bare "--". Anything starting with a dash is reported as
        // an unknown option, other text as an unexpected argument.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            if (!arg.empty() && arg[0] == '-') return fail(arg, "unknown option '" + arg + "'");
            return fail(arg, "unexpected argument '" + arg + "' (options start with --)");
        }
        // For "--fps=30" the name is "--fps" and the value "30"; without '=' the position is npos
        // and substr takes the whole argument.
        size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq);
        const Entry* e = FindEntry(name);
        if (!e) return fail(name, "unknown option '" + name + "'");
        std::optional<std::string> error;
        if (e->valueName.empty()) {
            if (eq != std::string::npos) return fail(name, "option '" + name + "' takes no value");
            error = e->setter({});
        } else {
            std::string value;
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else {
                // A following word that starts with "--" counts as the next option, so such a
                // value has to be given with '='. A single dash, as in "-5", is passed on to the
                // setter.
                if (i + 1 >= args.size() || args[i + 1].compare(0, 2, "--") == 0)
                    return fail(name, "option '" + name + "' needs a value (" + e->valueName + ")");
                value = args[++i];
            }
            error = e->setter(value);
        }
        // Setter errors are sentence endings, completed here: "option '--fps' expects a whole
        // number from 1 to 1000, got 'x'".
        if (error) return fail(name, "option '" + name + "' " + *error);
    }
    return {};
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is conventionally the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

// The first pass finds the widest option text, the second pads to it plus two spaces. With "--fps
// N" (7 characters) as the widest, "--help" (6) gets three spaces, so the help texts line up.
std::string CommandLine::Usage() const {
    std::vector<std::string> heads;
    size_t width = 0;
    for (const Entry& e : entries_) {
        heads.push_back(e.valueName.empty() ? e.name : e.name + " " + e.valueName);
        width = std::max(width, heads.back().size());
    }
    std::string out;
    if (!summary_.empty()) out += summary_ + "\n\n";
    out += "usage: " + program_ + " [options]\n";
    for (size_t i = 0; i < entries_.size(); ++i) {
        out += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') + entries_[i].help + "\n";
    }
    return out;
}

}  // namespace engine
