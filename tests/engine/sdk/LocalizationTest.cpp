/*
 * Checks the text tables from lookup and formatting to the refusal of broken input. The fixture
 * tests load small tables from the test data, the pattern tests call the static Substitute and
 * Placeholders without any table, and the table tests write a folder of their own or load the
 * game's. Load reads below the global resource root, so the root must be set first; AssetFolder
 * and the fixture put it back when they are destroyed. Two exception types keep the causes apart:
 * invalid_argument for a bad language name, pattern or argument count, ContentError for an unknown
 * key or a bad table.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/Localization.h"

using engine::ContentError;
using engine::Localization;
using engine::Resources;

namespace {

namespace fs = std::filesystem;

// An asset folder of the test's own, current while it lives.
class AssetFolder {
public:
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
    // final name is read back from it. The root is switched last, once the folder exists; a
    // constructor that throws earlier has not touched it.
    AssetFolder() {
        std::string pattern = (fs::temp_directory_path() / "skirmish-localization-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        fs::create_directories(path_ / "localization");
        Resources::SetRoot(path_);
    }
    // The root moves away before the folder it names is deleted. Passing an error_code makes
    // remove_all report a failed deletion there instead of throwing a filesystem error out of a
    // destructor.
    ~AssetFolder() {
        Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // The destructor deletes the folder, so a copy would delete it while the original still uses
    // it.
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // the statement, so the file is complete before a following Load. Parent folders are not
    // created here; only localization exists from the constructor.
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(path_ / relative, std::ios::binary) << text;
    }

private:
    fs::path path_;
};

// The fixture tables under tests/data/localization: menu.json and shop.json.
class LocalizationTest : public ::testing::Test {
protected:
    // The root has to be set before Load, which looks for the tables below it. Each test gets a
    // fresh object, so a language set in one does not reach the next.
    LocalizationTest() {
        Resources::SetRoot(SKIRMISH_TEST_DATA);
        texts.Load();
    }
    ~LocalizationTest() override { Resources::SetRoot(SKIRMISH_SOURCE_ASSETS); }

    Localization texts;
};

TEST_F(LocalizationTest, LooksATextUpInTheCurrentLanguage) {
    EXPECT_EQ(texts.Language(), "English") << "before any language is set";
    EXPECT_EQ(texts.Text("menu.play"), "PLAY");
    // Plain Chinese is accepted too and gives the simplified text. English comes last because the
    // checks after the loop expect it to be the current language.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"ChineseSimplified", "开始"}, {"ChineseTraditional", "開始"},
        {"Japanese", "プレイ"},        {"Portuguese", "JOGAR"},
        {"Chinese", "开始"},           {"English", "PLAY"},
    };
    for (const auto& [language, text] : cases) {
        SCOPED_TRACE(language);
        texts.SetLanguage(language);
        EXPECT_EQ(texts.Text("menu.play"), text);
    }
    EXPECT_EQ(texts.Text("menu.play", "Japanese"), "プレイ") << "any language on request";
    EXPECT_EQ(texts.Text("menu.play"), "PLAY") << "asking for another language changes nothing";
}

TEST_F(LocalizationTest, ReadsEveryTableOfTheFolderAndKnowsWhereEachTextCameFrom) {
    // The keys of both tables come back as one list in alphabetical order, and FileOf gives a path
    // relative to the resource root.
    EXPECT_EQ(texts.Keys(), (std::vector<std::string>{"menu.braces", "menu.play", "shop.price"}));
    EXPECT_EQ(texts.FileOf("menu.play"), "localization/menu.json");
    EXPECT_EQ(texts.FileOf("shop.price"), "localization/shop.json");
}

TEST_F(LocalizationTest, AnUnknownLanguageNameIsRefusedAndTheLanguageStays) {
    texts.SetLanguage("Japanese");
    // Names must match exactly: a lower-case letter, an inner space or a trailing one is enough
    // for a refusal, as is an empty name.
    for (const char* name : {"Klingon", "english", "Chinese Simplified", "", "ChineseSimplified "}) {
        SCOPED_TRACE(name);
        try {
            texts.SetLanguage(name);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            // The quotes make odd names visible in the message: the empty name has to appear as ''
            // and the last one with its trailing space.
            EXPECT_NE(message.find("'" + std::string(name) + "'"), std::string::npos) << message;
            EXPECT_NE(message.find("Portuguese"), std::string::npos) << "names the known ones: " << message;
        }
        EXPECT_EQ(texts.Language(), "Japanese");
    }
    // A language passed for a single lookup is checked in the same way as one passed to
    // SetLanguage.
    EXPECT_THROW(texts.Text("menu.play", "Klingon"), std::invalid_argument);
}

TEST_F(LocalizationTest, AnUnknownKeyIsAContentErrorNamingTheKey) {
    // Has is the way to ask without an exception; Text, Format and FileOf throw for the same key.
    EXPECT_FALSE(texts.Has("menu.quit"));
    try {
        texts.Text("menu.quit");
        FAIL() << "answered";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("'menu.quit'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(texts.Format("menu.quit", 1), ContentError);
    EXPECT_THROW(texts.FileOf("menu.quit"), ContentError);
}

TEST_F(LocalizationTest, FormatsNumbersAndNamesIntoEachLanguagesOrder) {
    // Arguments are numbered by their place in the call: 250 is {0} and the name is {1}. The
    // Chinese text puts the name first although the call stays the same.
    EXPECT_EQ(texts.Format("shop.price", 250, "AK47"), "250 coins for AK47");
    texts.SetLanguage("ChineseSimplified");
    EXPECT_EQ(texts.Format("shop.price", 250, "AK47"), "AK47：250 金币");
    texts.SetLanguage("Japanese");
    // A fraction is written without padding zeros, as 1.5 and not 1.500000.
    EXPECT_EQ(texts.Format("shop.price", 1.5, std::string("M4")), "M4は1.5コイン");
    EXPECT_EQ(texts.Format("menu.braces", 3), "{レベル} 3");
    // One argument for a text that needs two. The message must name both the key and the
    // placeholder left without a value, {1}.
    try {
        texts.Format("shop.price", 250);
        FAIL() << "formatted with a missing argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'shop.price'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("{1}"), std::string::npos) << e.what();
    }
}

TEST(LocalizationPattern, SubstitutesPlaceholdersAndKeepsEscapedBraces) {
    struct Case {
        const char* pattern;
        std::vector<std::string> arguments;
        const char* expected;
    };
    // Doubled braces stand for one literal brace: in the pattern {{0}} is {0} with the argument 7,
    // the first group becomes {0} as plain text and only the second takes the value, giving {0} is
    // 7. An index may have two digits, so {10} takes the eleventh argument and is not read as {1}
    // followed by a zero. Surplus arguments are ignored.
    const std::vector<Case> cases = {
        {"no placeholders", {}, "no placeholders"},
        {"{0}", {"x"}, "x"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {"ab"}, "abab"},
        {"{{0}} is {0}", {"7"}, "{0} is 7"},
        {"}}{{", {}, "}{"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"扣除{0}金币", {"30"}, "扣除30金币"},
        {"{0} unused later ones", {"a", "b", "c"}, "a unused later ones"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pattern);
        EXPECT_EQ(Localization::Substitute(k.pattern, k.arguments), k.expected);
    }
}

// An index is made of digits alone: a sign, a space, a name or a format suffix is refused, and so
// is an index as long as 1234. Placeholders and Substitute must reject the same patterns, so a bad
// text can be caught when no arguments are known yet.
TEST(LocalizationPattern, RefusesBrokenPlaceholders) {
    for (const char* pattern :
         {"{", "}", "a {0", "{}", "{x}", "{-1}", "{ 0}", "{0:2}", "close } alone", "{1234}"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(Localization::Placeholders(pattern), std::invalid_argument);
        EXPECT_THROW(Localization::Substitute(pattern, {"a", "b"}), std::invalid_argument);
    }
    // The pattern itself is well formed here; it fails because index 2 needs three arguments and
    // there are two.
    EXPECT_THROW(Localization::Substitute("{2}", {"a", "b"}), std::invalid_argument) << "no third argument";
    // The repeated {1} counts once and the escaped {{5}} not at all, which leaves 0 and 1.
    EXPECT_EQ(Localization::Placeholders("{1} {0} {1} {{5}}"), (std::set<std::size_t>{0, 1}));
}

// A table of one text, as JSON.
std::string Entry(const std::string& key, const std::string& fields) {
    // Nothing is escaped or checked: the fields must already be JSON members, which lets a case
    // pass in wrong ones on purpose.
    return "{\"" + key + "\": {" + fields + "}}";
}
// A valid set of all five languages without placeholders. Cases that add to it, or use it under a
// bad key, therefore contain just the one fault they are named for.
const std::string kFive =
    R"("English": "Go", "ChineseSimplified": "走", "ChineseTraditional": "走", "Japanese": "行く", "Portuguese": "Vai")";

// The parts are searched for one by one, so a case fixes what the message must mention but not its
// wording or order.
struct BrokenCase {
    const char* what;
    std::string table;
    std::vector<std::string> named;  // each must appear in the message
};

TEST(LocalizationTables, ABrokenTableStopsTheLoadNamingTheFileAndTheKey) {
    const std::vector<BrokenCase> cases = {
        {"a language missing",
         Entry(
             "hud.go",
             R"("English": "Go", "ChineseSimplified": "走", "ChineseTraditional": "走", "Portuguese": "Vai")"),
         {"localization/broken.json", "hud.go", "Japanese", "missing"}},
        {"an empty translation",
         Entry(
             "hud.go",
             R"("English": "Go", "ChineseSimplified": "走", "ChineseTraditional": "走", "Japanese": "行く", "Portuguese": "")"),
         {"localization/broken.json", "hud.go", "Portuguese", "empty"}},
        {"a misspelt language",
         Entry("hud.go", kFive + R"(, "Japanesee": "行く")"),
         {"localization/broken.json", "hud.go", "Japanesee", "unknown language"}},
        {"a field named type",
         Entry("hud.go", kFive + R"(, "type": "label")"),
         {"localization/broken.json", "hud.go", "type"}},
        {"a translation that is not a text",
         Entry(
             "hud.go",
             R"("English": "Go", "ChineseSimplified": 1, "ChineseTraditional": "走", "Japanese": "行く", "Portuguese": "Vai")"),
         {"localization/broken.json", "hud.go", "ChineseSimplified"}},
        {"a text that is not an object", R"({"hud.go": "Go"})", {"localization/broken.json", "hud.go"}},
        {"a table that is not an object", R"(["hud.go"])", {"localization/broken.json"}},
        {"an empty key", Entry("", kFive), {"localization/broken.json", "empty key"}},
        {"a translation that lost its placeholder",
         Entry(
             "hud.left",
             R"("English": "{0} left", "ChineseSimplified": "剩余{0}", "ChineseTraditional": "剩餘", "Japanese": "残り{0}", "Portuguese": "{0} restantes")"),
         {"localization/broken.json", "hud.left", "ChineseTraditional", "{0}"}},
        {"a stray brace",
         Entry(
             "hud.left",
             R"("English": "{0} left}", "ChineseSimplified": "剩余{0}", "ChineseTraditional": "剩餘{0}", "Japanese": "残り{0}", "Portuguese": "{0} restantes")"),
         {"localization/broken.json", "hud.left", "English"}},
        {"a key the other table has",
         Entry("good.ok", kFive),
         {"localization/broken.json", "good.ok", "localization/good.json"}},
        {"a JSON syntax error", R"({"hud.go": {"English": "Go",})", {"localization/broken.json"}},
    };
    for (const BrokenCase& k : cases) {
        SCOPED_TRACE(k.what);
        AssetFolder assets;
        // This table is valid in every case, so the failure has to come from broken.json. It also
        // owns the key that the duplicate case repeats; that case expects both file names in the
        // message.
        assets.Write("localization/good.json", Entry("good.ok", kFive));
        assets.Write("localization/broken.json", k.table);
        Localization texts;
        // Added by hand before Load, to have texts that the failed load could damage.
        texts.AddTable(nlohmann::json::parse(Entry("earlier.text", kFive)), "earlier.json");
        try {
            texts.Load();
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            for (const std::string& part : k.named)
                EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' not in: " << message;
        }
        // A load is all or nothing. Load may not change the texts it holds until every table has
        // passed, or a bad file would leave a mixture of old and new ones.
        EXPECT_TRUE(texts.Has("earlier.text")) << "a failed load keeps the texts it had";
        EXPECT_FALSE(texts.Has("good.ok")) << "and takes nothing of the failed one";
    }
}

TEST(LocalizationTables, AFolderWithoutTablesIsRefused) {
    AssetFolder assets;
    // The folder exists and is not empty, but holds nothing that counts as a table, so Load must
    // fail instead of ending with no texts.
    assets.Write("localization/README.md", "not a table");
    Localization texts;
    try {
        texts.Load();
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("localization"), std::string::npos) << e.what();
    }
}

// The game's own tables load (every text in all five languages and with the same placeholders),
// and the run's instance answers from them.
TEST(LocalizationTables, TheGamesTablesHoldEveryTextInAllFiveLanguages) {
    Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    Localization texts;
    ASSERT_NO_THROW(texts.Load());
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(texts.Keys().empty());
    for (const std::string& key : texts.Keys()) {
        SCOPED_TRACE(key);
        for (std::string_view language : Localization::kLanguages)
            EXPECT_FALSE(texts.Text(key, language).empty()) << language;
    }
    // The shared instance is not loaded by hand here; it has to hold the same keys as the freshly
    // loaded object.
    EXPECT_EQ(Localization::Instance().Keys(), texts.Keys());
}

}  // namespace
