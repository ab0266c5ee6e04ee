#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

// Our stand-in for a localization package: tables of texts by key, each text in every language
// the package knows, and one current language that lookups answer in. The tables are JSON files
// under assets/localization/ (format in the README there).
//
// Loading checks the whole of every table: a key without a text in one of the languages, an
// unknown language, a malformed placeholder or a translation whose placeholders differ from the
// others is a ContentError naming the file and the key, so broken content never reaches a screen.
// Before any language is set the current one is English.
class Localization {
public:
    static constexpr std::size_t kLanguageCount = 5;
    static constexpr std::array<std::string_view, kLanguageCount> kLanguages{
        "English", "ChineseSimplified", "ChineseTraditional", "Japanese", "Portuguese"};
    // What platforms call simplified Chinese when they give no script; accepted by SetLanguage.
    static constexpr std::string_view kChineseAlias = "Chinese";
    static constexpr const char* kFolder = "localization";

    // The run's texts: the tables of kFolder, loaded on the first call (so a broken table stops
    // the program at its first text).
    static Localization& Instance();

    // Replaces the loaded texts by every ".json" table in `folder` (relative to the asset
    // folder). A broken table, a key defined twice or a folder without tables throws
    // ContentError; the texts loaded before are then kept.
    void Load(const std::string& folder = kFolder);
    // Adds the texts of one parsed table; `file` names it in messages. Throws as Load does and
    // then adds nothing.
    void AddTable(const nlohmann::json& table, const std::string& file);
    void Clear();
    bool empty() const { return texts_.empty(); }

    // Sets the current language by name: one of kLanguages, or kChineseAlias. Any other name
    // throws std::invalid_argument naming the known ones, and the language stays as it was.
    void SetLanguage(std::string_view name);
    std::string_view Language() const { return kLanguages[language_]; }
    // Position of a language name in kLanguages (kChineseAlias counts as ChineseSimplified), or
    // kLanguageCount when unknown.
    static std::size_t LanguageIndex(std::string_view name);

    bool Has(std::string_view key) const;
    // The text of `key` in the current language, or in the named one. An unknown key is a
    // ContentError (code or content names a text that no table has); an unknown language name
    // throws std::invalid_argument.
    const std::string& Text(std::string_view key) const;
    const std::string& Text(std::string_view key, std::string_view language) const;
    // The table file that defines `key` (for messages); throws as Text does.
    const std::string& FileOf(std::string_view key) const;
    std::vector<std::string> Keys() const;

    // The text of `key` with its placeholders {0}, {1}, ... replaced by the arguments, written
    // as fmt writes them ({} prints); "{{" and "}}" stand for braces. Too few arguments for the
    // text throws std::invalid_argument naming the key.
    template <class... Args>
    std::string Format(std::string_view key, const Args&... args) const {
        return FormatArguments(key, {fmt::format("{}", args)...});
    }
    std::string FormatArguments(std::string_view key, const std::vector<std::string>& arguments) const;

    // The placeholder numbers a text uses; throws std::invalid_argument for a stray brace, an
    // unclosed or empty placeholder or one that is not a number.
    static std::set<std::size_t> Placeholders(std::string_view pattern);
    // `pattern` with its placeholders replaced; throws std::invalid_argument as Placeholders does
    // and when a placeholder has no argument.
    static std::string Substitute(std::string_view pattern, const std::vector<std::string>& arguments);

private:
    struct Entry {
        std::string file;
        std::array<std::string, kLanguageCount> texts;
    };
    const Entry& Find(std::string_view key) const;

    std::map<std::string, Entry, std::less<>> texts_;
    std::size_t language_ = 0;
};

}  // namespace engine
