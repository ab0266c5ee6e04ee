/*
 * Runs a file of UI commands against the game and reports the first one that fails. The check step
 * refuses conflicting options and unreadable files before any set-up is made; the run step reads
 * the file again, parses all of it, starts the game through the host and lets the driver work
 * through the commands. Answers go to standard output, and errors to standard error with the
 * script's name and line.
 */
#include "tools/ScriptMode.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "tools/RunContext.h"
#include "tools/script/AppScriptHost.h"
#include "tools/script/ScriptDriver.h"
#include "tools/script/ScriptParser.h"

namespace {

// Reads the whole file as bytes, with no translation of line ends. An empty file counts as read:
// inserting nothing sets the fail bit of `all`, not of `in`, so the result is true with empty
// text.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

}  // namespace

void ScriptMode::AddOptions(engine::CommandLine& cli, RunOptions& options) {
    cli.AddText("--script", "FILE",
                "run the scripted UI driver's commands in FILE on the game (tap, drag, wait, until, text, "
                "shown, window, scene, get, set, clock, restart, screenshot)",
                options.script);
}

bool ScriptMode::Asked(const RunOptions& options) {
    return !options.script.empty();
}

std::string ScriptMode::Check(RunContext& run) {
    const RunOptions& options = run.options();
    if (options.matchGiven || options.play || options.autoplay.autoplay || options.range ||
        !options.app.scene.empty())
        return "--script goes with neither --match, --play, --autoplay, --range nor --scene";
    if (!options.app.screenshot.empty())
        return "--script takes its pictures with its own screenshot command, not --screenshot";
    std::string text;
    // The text is dropped here; reading it now turns a bad path into a refused option (status 2)
    // before the data folder is opened.
    if (!ReadFile(options.script, text)) return "cannot read the script '" + options.script + "'";
    // The answers own standard output.
    engine::Log::ToStandardError();
    return {};
}

int ScriptMode::Run(RunContext& run) {
    const std::string& file = run.options().script;
    std::string text;
    // The file can have gone since the check, and by now that is a failed run (status 1).
    if (!ReadFile(file, text)) {
        std::cerr << "skirmish: cannot read the script '" << file << "'\n";
        return 1;
    }
    const ScriptParser::Result script = ScriptParser::Parse(text);
    // Comes before the host is made, so a mistake on the last line stops the script before its
    // first command.
    if (script.error) {
        std::cerr << file << ":" << script.error->line << ": " << script.error->message << "\n";
        return 1;
    }
    AppScriptHost host(run);
    host.Start();
    ScriptDriver driver(host, std::cout);
    // A result holds the command that failed; an empty one means that the driver got through the
    // script.
    if (const std::optional<ScriptError> failed = driver.Run(script.commands)) {
        std::cerr << file << ":" << failed->line << ": " << failed->message << "\n";
        return 1;
    }
    return 0;
}
