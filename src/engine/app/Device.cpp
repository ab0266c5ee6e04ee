/*
 * Answers questions about the device: its language, a persistent random id, the data folder and
 * the program's own path. The language comes from the environment or SDL, is cut down to a plain
 * locale and mapped to a name, then cached. The id is read from a file or generated, and is kept
 * in process-wide storage that LoadOrCreateId and uniqueIdentifier share. Problems with storing
 * the id are logged and answered with an id for this run.
 */
#include "engine/app/Device.h"

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {

namespace fs = std::filesystem;

bool Device::s_reachable = true;
bool Device::s_mousePointer = false;

namespace {

// Holds a name set by the program as well as the one detected; empty means neither has happened
// yet.
std::optional<std::string>& LanguageOverride() {
    static std::optional<std::string> v;
    return v;
}
// An empty string means no id has been loaded or made yet.
std::string& CurrentId() {
    static std::string id;
    return id;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: passing a negative char to tolower is undefined behaviour.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A usable locale from one environment value: "C" and "POSIX" say nothing about the language.
std::string CleanLocale(std::string_view v) {
    v = v.substr(0, v.find(':'));  // LANGUAGE holds a list: the first entry is preferred
    // Cuts the encoding and the modifier: "pt_BR.UTF-8" becomes "pt_BR". Doing it before the test
    // below makes "C.UTF-8" count as "C".
    v = v.substr(0, v.find_first_of(".@"));
    if (v.empty() || v == "C" || v == "POSIX") return {};
    return std::string(v);
}

// Keys are lower case, so callers must lower the code first. Old and new codes for one language
// both appear (iw and he, in and id); Chinese is absent because its name depends on script or
// region.
const std::map<std::string, std::string>& LanguageNames() {
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},   {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},     {"el", "Greek"},
        {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hi", "Hindi"},      {"hu", "Hungarian"},
        {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},
        {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},
        {"no", "Norwegian"},     {"nb", "Norwegian"},     {"nn", "Norwegian"},  {"pl", "Polish"},
        {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},    {"sr", "SerboCroatian"},
        {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    };
    return names;
}

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Writes through a temporary file so a crash never leaves half an id behind.
bool WriteId(const fs::path& file, const std::string& id) {
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // replaces the target in one step.
    fs::path tmp = file;
    tmp += ".tmp";
    const int fd = DataFolder::OpenFile(tmp, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return false;
    const bool written = DataFolder::WriteAll(fd, id + "\n");
    // The close comes first in the condition so the descriptor is released even after a failed
    // write; a failing close also counts as a failed write.
    if (::close(fd) != 0 || !written) return false;
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return !ec;
}

fs::path FreeBadName(const fs::path& file) {
    fs::path bad = file;
    bad += ".bad";
    // Tries "device-id.bad", then "device-id.bad.1", ".bad.2" and so on, so files set aside
    // earlier are not overwritten.
    for (int i = 1; fs::exists(bad); ++i) {
        bad = file;
        bad += ".bad." + std::to_string(i);
    }
    return bad;
}

}  // namespace

std::string Device::LanguageNameForLocale(std::string_view locale) {
    std::string clean = CleanLocale(locale);
    if (clean.empty()) return "Unknown";
    std::vector<std::string> parts;
    std::string part;
    // Splits at either separator: "zh-Hant-TW" gives "zh", "Hant", "TW". The last part has no
    // separator after it and is added after the loop, so parts[0] exists.
    for (char c : clean) {
        if (c == '_' || c == '-') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    std::string lang = Lower(parts[0]);
    if (lang == "zh") {
        // The first part that decides wins, so a script written before the region takes
        // precedence: "zh-Hant-CN" is ChineseTraditional.
        for (size_t i = 1; i < parts.size(); ++i) {
            std::string p = Lower(parts[i]);
            if (p == "hans" || p == "cn" || p == "sg") return "ChineseSimplified";
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "ChineseTraditional";
        }
        return "Chinese";
    }
    auto it = LanguageNames().find(lang);
    return it == LanguageNames().end() ? "Unknown" : it->second;
}

std::string Device::PreferredLocale() {
    // An unusable value does not end the search. With LC_ALL=C and LANG=de_DE.UTF-8, and the other
    // two unset, the result is "de_DE".
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(var)) {
            std::string l = CleanLocale(v);
            if (!l.empty()) return l;
        }
    }
    // Other platforms keep the preference outside the environment.
    std::string found;
    // Only the first, most preferred entry is used. Its strings are copied before the list is
    // freed, since they belong to it.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            found = locales[0].language;
            if (locales[0].country) found += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
    }
    return CleanLocale(found);
}

const std::string& Device::systemLanguage() {
    auto& v = LanguageOverride();
    // Detection runs once; later changes to the environment have no effect, and "Unknown" is
    // cached like any other name.
    if (!v) v = LanguageNameForLocale(PreferredLocale());
    return *v;
}

void Device::SetSystemLanguage(std::string name) {
    LanguageOverride() = std::move(name);
}

bool Device::IsValidId(std::string_view id) {
    // 32 hex digits and 4 dashes. Only this shape is checked, in either letter case; the version
    // and variant bits are not.
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !IsHex(id[i])) return false;
    }
    return true;
}

std::string Device::NewId() {
    // Not the engine's generator: that one is seeded for repeatable runs, and two devices must
    // never share an id.
    std::random_device rd;
    std::array<unsigned char, 16> b{};
    for (size_t i = 0; i < b.size(); i += 4) {
        uint32_t r = rd();
        // Each 32-bit draw fills four bytes, lowest first, so four draws fill all sixteen.
        for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    // Keeps the low four bits and forces the high ones: 0xab becomes 0x4b.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4: random
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < b.size(); ++i) {
        // Two digits a byte put these dashes at positions 8, 13, 18 and 23, where IsValidId
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 0xf];
    }
    return out;
}

// The returned reference is to the shared id, so a later call that replaces the id changes what
// earlier callers see through it.
const std::string& Device::LoadOrCreateId(const fs::path& dataDir) {
    std::string& id = CurrentId();
    fs::path file = dataDir / "device-id";
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::string text;
        // A file that cannot be read may still hold a good id, so it is left in place and the new
        // id is not stored.
        if (!DataFolder::ReadFile(file, text)) {
            Log::Warn("cannot read '{}' ({}); this run uses an id of its own", file.string(),
                      std::strerror(errno));
            id = NewId();
            return id;
        }
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (IsValidId(text)) {
            // Lowered to match the form NewId produces, so an id edited to upper case still
            // compares equal.
            id = Lower(text);
            return id;
        }
        fs::path bad = FreeBadName(file);
        fs::rename(file, bad, ec);
        Log::Warn("'{}' does not hold a device id; kept it as '{}' and made a new id", file.string(),
                  bad.string());
        // If the rename failed, the old file is still there; returning here keeps the new id from
        // being written over it.
        if (ec) {
            Log::Warn("could not move '{}' aside ({}); this run uses an id of its own", file.string(),
                      ec.message());
            id = NewId();
            return id;
        }
    }
    std::string fresh = NewId();
    // An existing folder is not an error, and the call resets ec from the steps above.
    fs::create_directories(dataDir, ec);
    if (ec || !WriteId(file, fresh)) {
        Log::Warn("could not store the device id in '{}'; this run uses an id of its own", dataDir.string());
    }
    id = fresh;
    return id;
}

const std::string& Device::uniqueIdentifier() {
    std::string& id = CurrentId();
    if (id.empty()) id = NewId();
    return id;
}

fs::path Device::DefaultDataFolder() {
    // A variable that is set but empty counts as unset; otherwise the result would be a path
    // relative to the current folder.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "skirmish";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "skirmish";
    return fs::path("skirmish-data");
}

fs::path Device::ProgramFile(const std::string& argv0) {
    std::error_code error;
    // This link exists on Linux; where reading it fails, argv0 is resolved against the current
    // folder, so that fallback must run before the program changes folder.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) return self;
    return fs::weakly_canonical(fs::path(argv0));
}

}  // namespace engine
