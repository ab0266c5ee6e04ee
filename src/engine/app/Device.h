#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Facts about the device the game runs on: its language, a stable id and whether the network
// can be reached.
class Device {
public:
    // The device language as the platform's language enumerator names it: "English",
    // "Portuguese", "Japanese", "ChineseSimplified", "ChineseTraditional", "Chinese" (no script
    // or region given), "German", ..., or "Unknown". Read once from the system's preferred
    // locales (LANGUAGE, LC_ALL, LC_MESSAGES, LANG on Linux) unless set.
    static const std::string& systemLanguage();
    static void SetSystemLanguage(std::string name);
    // Maps a locale such as "pt_BR.UTF-8", "zh-Hant-TW" or "de" to a language name as above.
    static std::string LanguageNameForLocale(std::string_view locale);
    // The first preferred locale of the user ("pt_BR"), or empty when none is set (or "C").
    static std::string PreferredLocale();

    // A random id made on the first run and kept in `dataDir`/device-id. A file that does not
    // hold an id is kept aside as device-id.bad and replaced; an unwritable folder gives an id
    // for this run only (with a warning), so the game always has one.
    static const std::string& LoadOrCreateId(const std::filesystem::path& dataDir);
    // The id loaded by LoadOrCreateId, or one made for this run when none was.
    static const std::string& uniqueIdentifier();
    static bool IsValidId(std::string_view id);
    static std::string NewId();

    static bool networkReachable() { return s_reachable; }
    static void SetNetworkReachable(bool on) { s_reachable = on; }

    // $XDG_DATA_HOME/skirmish, else ~/.local/share/skirmish, else ./skirmish-data.
    static std::filesystem::path DefaultDataFolder();

    // The running program's own file, links resolved. argv[0] names it relative to the folder it
    // was started from, or not at all when the shell found it on the PATH; it is the answer only
    // where the system cannot tell.
    static std::filesystem::path ProgramFile(const std::string& argv0);

private:
    static bool s_reachable;
};

}  // namespace engine
