/*
 * Reads tables of translated texts from JSON, checks them as they come in and answers lookups in
 * one current language. Load gathers the tables in a separate instance through AddTable and takes
 * over their texts once the last one has passed. The text lookups go through Find, and Format adds
 * Substitute on top. Scan is the one parser behind both the placeholder check and the
 * substitution, so a pattern accepted at load time is read the same way when it is filled in.
 */
#include "engine/sdk/Localization.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Built from kLanguages, so messages follow the array when a language is added to it.
std::string KnownLanguages() {
    std::string out;
    for (std::string_view name : Localization::kLanguages) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// The set is ordered, so the numbers 2 and 0 print as "{0} {2}" whatever their order in the text.
std::string PlaceholderList(const std::set<std::size_t>& used) {
    if (used.empty()) return "none";
    std::string out;
    for (std::size_t n : used) {
        if (!out.empty()) out += " ";
        out += "{" + std::to_string(n) + "}";
    }
    return out;
}

// Walks a pattern once; `literal` gets the plain runs, `placeholder` each number in braces.
template <class Literal, class Placeholder>
void Scan(std::string_view pattern, Literal&& literal, Placeholder&& placeholder) {
    // "a{{b{0}" gives literal "a", literal "{", literal "b", then placeholder 0.
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces are tested before single ones; otherwise "{{" would be taken as the start
        // of a placeholder.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            literal(std::string_view("{"));
            i += 2;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            literal(std::string_view("}"));
            i += 2;
        } else if (c == '}') {
            throw std::invalid_argument("a '}' that closes nothing (write \"}}\" for a brace)");
        } else if (c == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close == std::string_view::npos)
                throw std::invalid_argument("a '{' that is never closed (write \"{{\" for a brace)");
            const std::string_view inner = pattern.substr(i + 1, close - i - 1);
            // At most three digits keeps the number within 999, so std::stoul below can neither
            // overflow nor throw. Leading zeros are accepted: "{007}" is placeholder 7.
            const bool number =
                !inner.empty() && inner.size() <= 3 && std::all_of(inner.begin(), inner.end(), [](char d) {
                    return std::isdigit(static_cast<unsigned char>(d));
                });
            if (!number)
                throw std::invalid_argument("placeholder '{" + std::string(inner) +
                                            "}' is not a number such as {0}");
            placeholder(static_cast<std::size_t>(std::stoul(std::string(inner))));
            i = close + 1;
        } else {
            // The character at i is no brace here, so the run holds at least one character and the
            // loop moves on.
            const std::size_t next = pattern.find_first_of("{}", i);
            const std::size_t end = next == std::string_view::npos ? pattern.size() : next;
            literal(pattern.substr(i, end - i));
            i = end;
        }
    }
}

}  // namespace

// The tables are loaded whenever the instance is empty, not just once: after Clear, or after a
// Load that threw, the next call tries again. The chosen language is kept across such a reload.
Localization& Localization::Instance() {
    static Localization run;
    if (run.empty()) run.Load();
    return run;
}

void Localization::Load(const std::string& folder) {
    const std::vector<std::string> files = Resources::List(folder, ".json");
    if (files.empty())
        throw ContentError("no localization tables (.json files) in the asset folder '" + folder + "'");
    // A throw from any table leaves texts_ untouched because the new texts sit in this separate
    // instance. Its language is not taken over, so the current language survives a reload.
    Localization fresh;
    for (const std::string& file : files) fresh.AddTable(Resources::LoadJson(file), file);
    texts_ = std::move(fresh.texts_);
}

void Localization::AddTable(const nlohmann::json& table, const std::string& file) {
    if (!table.is_object())
        throw ContentError(file + ": expected an object of texts by key, each {\"English\": ..., ...}");
    // Texts wait here until the whole table has passed; a throw halfway through then leaves texts_
    // as it was.
    std::map<std::string, Entry, std::less<>> added;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string& key = it.key();
        if (key.empty()) throw ContentError(file + ": a text has an empty key");
        if (auto earlier = texts_.find(key); earlier != texts_.end())
            throw ContentError(file + ": text '" + key + "' is already defined in " + earlier->second.file);
        const nlohmann::json& record = it.value();
        if (!record.is_object())
            throw ContentError(file + ": text '" + key +
                               "': expected an object with one text per language (" + KnownLanguages() + ")");
        ConfigReader reader(record, file, key, "LocalizedText");
        // The reader lets "type" through for components; a text has no such language.
        if (record.contains("type"))
            reader.Fail("type", "unknown language (the languages: " + KnownLanguages() + ")");
        Entry entry{file, {}};
        // The position in kLanguages is also the position in entry.texts, and language_ indexes
        // the same array at lookup.
        for (std::size_t i = 0; i < kLanguageCount; ++i) {
            const std::string language(kLanguages[i]);
            if (!reader.Has(language))
                reader.Fail(language, "missing: every text needs all of " + KnownLanguages());
            reader.Field(language, entry.texts[i]);
            if (entry.texts[i].empty()) reader.Fail(language, "empty");
        }
        // This must follow the loop above: once the languages have been read, a key still unused
        // is not a language.
        if (const auto unknown = reader.UnusedKeys(); !unknown.empty())
            reader.Fail(unknown.front(), "unknown language (the languages: " + KnownLanguages() + ")");
        // A translation that lost or gained a placeholder would show a wrong number.
        std::set<std::size_t> english;
        // English has index 0, so its set is ready before the translations are compared with it.
        // Sets ignore order and repetition: "{0} of {1}" matches "{1}/{0}", while a translation
        // with just "{0}" is refused.
        for (std::size_t i = 0; i < kLanguageCount; ++i) {
            std::set<std::size_t> used;
            try {
                used = Placeholders(entry.texts[i]);
            } catch (const std::invalid_argument& e) {
                reader.Fail(std::string(kLanguages[i]), e.what());
            }
            if (i == 0)
                english = used;
            else if (used != english)
                reader.Fail(std::string(kLanguages[i]), "uses placeholders " + PlaceholderList(used) +
                                                            " where English uses " +
                                                            PlaceholderList(english));
        }
        added.emplace(key, std::move(entry));
    }
    // Keys already in texts_ were refused above, so the merge moves over the whole of `added`.
    texts_.merge(added);
}

void Localization::Clear() {
    texts_.clear();
}

// The alias returns 1, the place of ChineseSimplified in kLanguages, so reordering that array
// means changing this number too. Names are compared exactly: "english" is unknown and gives
// kLanguageCount.
std::size_t Localization::LanguageIndex(std::string_view name) {
    if (name == kChineseAlias) return 1;
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (kLanguages[i] == name) return i;
    return kLanguageCount;
}

void Localization::SetLanguage(std::string_view name) {
    const std::size_t index = LanguageIndex(name);
    if (index == kLanguageCount)
        throw std::invalid_argument("unknown language '" + std::string(name) +
                                    "' (the languages: " + KnownLanguages() + "; \"" +
                                    std::string(kChineseAlias) + "\" means ChineseSimplified)");
    // Assigned after the check, so language_ stays a valid index; Text uses it without testing it
    // again.
    language_ = index;
}

bool Localization::Has(std::string_view key) const {
    return texts_.find(key) != texts_.end();
}

// The reference points into texts_. It stays valid while more tables are added, but not after
// Clear or a successful Load.
const Localization::Entry& Localization::Find(std::string_view key) const {
    auto it = texts_.find(key);
    if (it == texts_.end())
        throw ContentError("no text '" + std::string(key) + "' in the localization tables (assets/" +
                           kFolder + "/)");
    return it->second;
}

const std::string& Localization::Text(std::string_view key) const {
    return Find(key).texts[language_];
}

// The language is checked before the key, so when both are unknown the caller gets
// std::invalid_argument rather than ContentError.
const std::string& Localization::Text(std::string_view key, std::string_view language) const {
    const std::size_t index = LanguageIndex(language);
    if (index == kLanguageCount)
        throw std::invalid_argument("unknown language '" + std::string(language) +
                                    "' (the languages: " + KnownLanguages() + ")");
    return Find(key).texts[index];
}

const std::string& Localization::FileOf(std::string_view key) const {
    return Find(key).file;
}

// The keys come out in the map's sorted order, not in the order of the files.
std::vector<std::string> Localization::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(texts_.size());
    for (const auto& [key, entry] : texts_) keys.push_back(key);
    return keys;
}

std::string Localization::FormatArguments(std::string_view key,
                                          const std::vector<std::string>& arguments) const {
    try {
        return Substitute(Text(key), arguments);
    } catch (const std::invalid_argument& e) {
        // Substitute sees just the pattern, so the key is put in front of its message here.
        throw std::invalid_argument("text '" + std::string(key) + "': " + e.what());
    }
}

// The plain runs are dropped; the scan still goes through the whole pattern, so a malformed brace
// anywhere in it throws.
std::set<std::size_t> Localization::Placeholders(std::string_view pattern) {
    std::set<std::size_t> used;
    Scan(
        pattern, [](std::string_view) {}, [&used](std::size_t n) { used.insert(n); });
    return used;
}

// "{1}/{0}" with the arguments "3" and "10" gives "10/3". Arguments are copied in without being
// scanned, so braces inside them stay as they are. Surplus arguments are ignored.
std::string Localization::Substitute(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(pattern.size());
    Scan(
        pattern, [&out](std::string_view text) { out += text; },
        [&](std::size_t n) {
            if (n >= arguments.size())
                throw std::invalid_argument("placeholder {" + std::to_string(n) + "} has no argument (" +
                                            std::to_string(arguments.size()) + " given)");
            out += arguments[n];
        });
    return out;
}

}  // namespace engine
