/*
 * Recognises the profile command among the raw words and hands it to the profile tool.
 * CommandIndex finds the command word for both Asked and Run; Run then goes over all the words
 * again, takes out the folder options and passes the rest on in their order. Usage errors return 2
 * and broken content returns 1.
 */
#include "tools/ProfileMode.h"

#include <iostream>
#include <string>
#include <vector>

#include "engine/app/Device.h"
#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"
#include "tools/ProfileTool.h"
#include "tools/RunContext.h"

namespace {

// Where "profile" stands among the words, when only the folder options come before it; -1 when
// this is no profile command.
int CommandIndex(const std::vector<std::string>& args) {
    // The first word that is neither a folder option nor its value settles the answer. "--data-dir
    // d profile show" gives 2, while "--data-dir profile show" gives -1, because "profile" is
    // taken as the folder there.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "profile") return static_cast<int>(i);
        if (a == "--data-dir" || a == "--assets") {
            ++i;
            continue;
        }
        // rfind with position 0 can match only at the start of the word, so it works as a prefix
        // test.
        if (a.rfind("--data-dir=", 0) == 0 || a.rfind("--assets=", 0) == 0) continue;
        return -1;
    }
    return -1;
}

}  // namespace

bool ProfileMode::Asked(const RunOptions& options) {
    return CommandIndex(options.args) >= 0;
}

int ProfileMode::Run(RunContext& run) {
    const RunOptions& options = run.options();
    const std::vector<std::string>& words = options.args;
    // Relies on Asked having returned true; -1 would turn into a huge index that no word matches.
    const size_t command = static_cast<size_t>(CommandIndex(words));
    std::string dataDir, assetsDir;
    std::vector<std::string> args;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& a = words[i];
        // Only the first command word is dropped; a second "profile" later on goes to the tool
        // like any other word.
        if (i == command) continue;
        std::string* folder = nullptr;
        std::string value;
        if ((a == "--data-dir" || a == "--assets") && i + 1 < words.size()) {
            folder = a == "--data-dir" ? &dataDir : &assetsDir;
            value = words[++i];
        } else if (a == "--data-dir" || a == "--assets") {
            std::cerr << "skirmish: " << a << " needs a folder after it\n";
            return 2;
        } else if (a.rfind("--data-dir=", 0) == 0) {
            folder = &dataDir;
            // 11 is the length of "--data-dir=", so "--data-dir=saves" leaves "saves"; the 9 below
            // is the length of "--assets=".
            value = a.substr(11);
        } else if (a.rfind("--assets=", 0) == 0) {
            folder = &assetsDir;
            value = a.substr(9);
        }
        // Both spellings of an option end up here, so they share the check for an empty folder.
        // When an option is repeated, the last value wins.
        if (folder) {
            // An empty folder would silently mean the player's own profile.
            if (value.empty()) {
                std::cerr << "skirmish: " << a.substr(0, a.find('=')) << " needs a non-empty folder\n";
                return 2;
            }
            *folder = value;
        } else if (i < command) {
            std::cerr << "skirmish: only --data-dir and --assets may come before 'profile' (got " << a
                      << ")\n";
            return 2;
        } else {
            args.push_back(a);
        }
    }
    try {
        // The asset root has to be set before the tool runs, since the tool loads the catalogue
        // through Resources.
        engine::Resources::FindRoot(assetsDir, engine::Device::ProgramFile(options.program).string());
        return RunProfileTool(args, dataDir);
    } catch (const engine::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}
