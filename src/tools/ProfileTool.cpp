/*
 * Shows, exports or imports a player's profile from the command line. RunProfileTool checks the
 * words, locks the data folder, opens the store there and makes it current; Show, Export and
 * Import then reach it through SettingsStore::Current, as the profile classes they call do. That
 * order matters: without a current store those calls have nothing to work on. Show and Export only
 * read, while Import checks everything it can before it lets GamePlayData write. Failures end in a
 * message on the error stream and a return value of 1, and wrong usage in 2.
 */
#include "tools/ProfileTool.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "engine/app/Device.h"
#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/SettingsStore.h"
#include "profile/ArchiveData.h"
#include "profile/CatalogueContent.h"
#include "profile/CharacterManager.h"
#include "profile/CloudRecord.h"
#include "profile/GamePlayData.h"
#include "profile/MapTable.h"
#include "profile/WeaponManager.h"

namespace {

using engine::SettingsStore;

constexpr const char* kUsage =
    "usage: skirmish profile show\n"
    "       skirmish profile export [FILE]   (\"-\" or no FILE: print the record)\n"
    "       skirmish profile import FILE\n";

// Control ids and value names of the custom layout probed by `show` (the layout records come with
// the control assets; ids stay small).
constexpr int kMaxCustomControlId = 100;
// Each custom control can have one stored float per name here; the key is built from the id and
// the name.
constexpr const char* kCustomValueNames[] = {"PX", "PY", "PZ", "Scale"};

// Makes the tool's store current while it runs and puts the previous one back.
class CurrentStore {
public:
    // The initialiser list saves the previous store before the body replaces it. HasCurrent is
    // asked first, so null stands for "there was none", and the destructor puts that null back
    // too.
    explicit CurrentStore(SettingsStore* store)
        : previous_(SettingsStore::HasCurrent() ? &SettingsStore::Current() : nullptr) {
        SettingsStore::SetCurrent(store);
    }
    ~CurrentStore() { SettingsStore::SetCurrent(previous_); }
    // A copy would restore the previous store a second time, at the end of its own lifetime.
    CurrentStore(const CurrentStore&) = delete;
    CurrentStore& operator=(const CurrentStore&) = delete;

private:
    SettingsStore* previous_;
};

// Selects the getter StoredText uses for a key, so it has to match the type the key is stored
// with.
enum class Type { Int, Float, Text };

// One line of the listing. The default is text for display only and is never written to the store,
// so it may also be a phrase such as "absent".
struct KeyRow {
    std::string key;
    Type type;
    std::string defaultText;  // shown for an absent key, texts in quotation marks
};

struct Section {
    std::string title;
    std::vector<KeyRow> rows;
};

// Builds the listing in the order it is printed. Most rows are fixed, but the map rows depend on
// MapTable and the custom layout rows on the current store, so a store must be current before this
// is called.
std::vector<Section> ProfileSections() {
    using A = ArchiveData;
    std::vector<Section> s;
    s.push_back({"Currencies and statistics",
                 {{A::kPlayerMoney, Type::Int, "0"},
                  {A::kPlayerTickets, Type::Int, "0"},
                  {A::kKillNum, Type::Int, "0"},
                  {A::kHeadshotNum, Type::Int, "0"}}});
    Section progress{"Progress", {{A::kTeamMode, Type::Int, "0"}, {A::kSoloMode, Type::Int, "0"}}};
    for (int i = 0; i < A::kMissionMapCount; ++i)
        progress.rows.push_back({A::NormalMapKey(i), Type::Int, "0"});
    // Only deathmatch maps have an unlock key by name; the mission maps were added by index just
    // above.
    for (const MapRecord& m : MapTable::Instance().Maps())
        if (m.IsDeathmatch()) progress.rows.push_back({A::UnlockedMapKey(m.name), Type::Int, "0"});
    s.push_back(progress);
    s.push_back({"Selection",
                 {{A::kFirstWeapon, Type::Int, "4"},
                  {A::kFirstCharacter, Type::Int, "0"},
                  {A::kTryWeaponString, Type::Text, "\"null\""},
                  {A::kChooseType, Type::Int, "0"},
                  {A::kChooseMapName, Type::Text, "\"\""},
                  {A::kChooseNormalMapName, Type::Text, "\"\""}}});
    s.push_back({"Consumables", {{A::kGrenadeNum, Type::Int, "1"}, {A::kHealthNum, Type::Int, "1"}}});
    Section settings{"Settings",
                     {{A::kSensivity, Type::Float, "0.6"},
                      {A::kIsMusicOn, Type::Int, "1"},
                      {A::kIsSoundOn, Type::Int, "1"},
                      {A::kIsShootOn, Type::Int, "1"},
                      {A::kIsAimOn, Type::Int, "1"},
                      {A::kBloodColor, Type::Int, "0"},
                      {A::kHasCustomButtonSize, Type::Int, "0"}}};
    // Layout keys are listed only if present. Trying ids 0 to 99 with four names makes 400
    // lookups, and listing every one would bury the real settings under unset rows.
    const SettingsStore& store = SettingsStore::Current();
    for (int id = 0; id < kMaxCustomControlId; ++id)
        for (const char* name : kCustomValueNames)
            if (store.HasKey(A::CustomButtonKey(id, name)))
                settings.rows.push_back({A::CustomButtonKey(id, name), Type::Float, "0"});
    s.push_back(settings);
    s.push_back({"Player",
                 {{A::kSelfName, Type::Text, "a generated name, Player1000..Player9998"},
                  {A::kSelfHeadIndex, Type::Int, "-1"}}});
    s.push_back({"Tips and first-time markers",
                 {{A::kFirstPlayGame, Type::Int, "0"},
                  {A::kFirstUpdateWeapon, Type::Int, "0"},
                  {A::kFirstTimeTicketsSpin, Type::Int, "0"},
                  {A::kHasTicketsSpin, Type::Int, "0"},
                  {A::kShowNoBullet, Type::Int, "0"},
                  {A::kShowNoTime, Type::Int, "0"},
                  {A::kIsRated, Type::Int, "0"}}});
    s.push_back({"Daily features",
                 {{A::kFreeLuckDrawDay, Type::Int, "-1"},
                  {A::kFreeWatchMovieLuckDrawDay, Type::Int, "-1"},
                  {A::kFreeWatchMovieTimes, Type::Int, "3"},
                  {A::kRewardTimes, Type::Int, "0"},
                  {A::kTeamTimeLimit, Type::Text, "absent"},
                  {A::kTeamWins, Type::Int, "0"},
                  {A::kTeamWinsRewardIndex, Type::Int, "-1"},
                  {A::kTeamWinsReward, Type::Int, "absent"}}});
    s.push_back({"Versioning", {{A::kSavedDataVersion, Type::Int, "0"}}});
    return s;
}

// Gives the value as shown to the user. An absent key shows its default with a mark, such as "0
// (not set)", so it can be told apart from a stored 0.
std::string StoredText(const KeyRow& row) {
    const SettingsStore& store = SettingsStore::Current();
    if (!store.HasKey(row.key)) return row.defaultText + "  (not set)";
    switch (row.type) {
        case Type::Int:
            // The fallbacks passed to the getters don't stand for the game's defaults; the key is
            // known to exist by now.
            return std::to_string(store.GetInt(row.key, 0));
        case Type::Float:
            return fmt::format("{}", store.GetFloat(row.key, 0.f));
        case Type::Text:
            return "\"" + store.GetString(row.key, "") + "\"";
    }
    return "";
}

// Reads one character of the weapon ownership string, where the position is the weapon's place in
// the catalogue. With "401", position 0 is "owned, level 4", position 1 is "not owned", position 2
// is "owned, level 1", and position 3 lies past the end and counts as not owned.
std::string LevelText(const std::string& stored, size_t position) {
    if (position >= stored.size() || stored[position] == '0') return "not owned";
    const char c = stored[position];
    if (c >= '1' && c <= '4') return std::string("owned, level ") + c;
    // Any other character is shown as it stands, so a damaged string can be seen in the listing
    // instead of being passed off as a level.
    return std::string("unreadable '") + c + "'";
}

// Prints the plain keys first, then weapons and characters, whose ownership strings make sense
// only beside the catalogue. Loading the catalogue may throw after part of the listing is out;
// RunProfileTool catches that.
void Show(std::ostream& out) {
    out << "Profile " << SettingsStore::Current().Path().string() << "\n";
    for (const Section& section : ProfileSections()) {
        out << "\n" << section.title << "\n";
        for (const KeyRow& row : section.rows) out << fmt::format("  {:<28}{}\n", row.key, StoredText(row));
    }

    const SettingsStore& store = SettingsStore::Current();
    const auto weapons = CatalogueContent::Weapons(
        engine::Resources::LoadJson(CatalogueContent::kWeaponsFile), CatalogueContent::kWeaponsFile);
    const std::string weaponString = store.GetString(WeaponManager::kOwnershipKey, "");
    out << "\nWeapons (\"" << WeaponManager::kOwnershipKey << "\" = \"" << weaponString << "\")\n";
    // Goes by the catalogue and not by the string, so a short string still gives a line for each
    // weapon.
    for (size_t i = 0; i < weapons.size(); ++i)
        out << fmt::format("  {:>2}  {:<24}{}\n", weapons[i].id, weapons[i].displayName,
                           LevelText(weaponString, i));
    // The test also guards the subtraction, which is unsigned: 12 digits against 10 weapons
    // reports 2, while 10 against 12 would wrap round.
    if (weaponString.size() > weapons.size())
        out << "  (" << weaponString.size() - weapons.size() << " digits past the catalogue, ignored)\n";

    const auto characters = CatalogueContent::Characters(
        engine::Resources::LoadJson(CatalogueContent::kCharactersFile), CatalogueContent::kCharactersFile);
    const std::string characterString = store.GetString(CharacterManager::kOwnershipKey, "");
    out << "\nCharacters (\"" << CharacterManager::kOwnershipKey << "\" = \"" << characterString << "\")\n";
    for (size_t i = 0; i < characters.size(); ++i) {
        // Characters have no levels, so any character other than '0' counts as owned; a missing
        // position counts as not owned.
        const bool owned = i < characterString.size() && characterString[i] != '0';
        out << fmt::format("  {:>2}  {:<24}{}\n", characters[i].id, characters[i].displayName,
                           owned ? "owned" : "not owned");
    }
    out << "\nThe game always gives weapons 1 and 2 and characters 0 and 3 when it starts.\n";
}

// Writes the record to the output or to a file. The record is taken before the file is opened, so
// an exception while building it leaves an existing file as it was.
int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string record = GamePlayData::PeekUploadString();
    // The size is tested first, because args[1] exists only when a file or "-" was given.
    if (args.size() < 2 || args[1] == "-") {
        out << record << "\n";
        return 0;
    }
    // Binary mode keeps line ends from being translated, so the file holds the record byte for
    // byte. Unlike the printed form, it gets no newline at the end.
    std::ofstream file(args[1], std::ios::binary | std::ios::trunc);
    file << record;
    // Closing flushes the buffer, so the test below also catches an error that shows up only then,
    // such as a full disk, as well as a failed open.
    file.close();
    if (!file) {
        err << "profile export: cannot write " << args[1] << "\n";
        return 1;
    }
    // The version is read back out of the record itself, so the message names what was really
    // exported.
    out << "Wrote the profile record (version " << CloudRecord::Parse(record).savedDataVersion << ") to "
        << args[1] << "\n";
    return 0;
}

// Reads, parses, checks that the store can be written, and only then restores, so each earlier
// failure leaves the profile unchanged. It needs args[1], which RunProfileTool's check of the
// words guarantees.
int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::ifstream file(args[1], std::ios::binary);
    if (!file) {
        err << "profile import: cannot read " << args[1] << "\n";
        return 1;
    }
    std::ostringstream text;
    text << file.rdbuf();
    CloudRecord record;
    try {
        // Parsing fills a separate record, so malformed text is refused before the store is
        // touched.
        record = CloudRecord::Parse(text.str());
    } catch (const CloudRecordError& e) {
        err << "profile import: " << args[1] << " is not a profile record: " << e.what()
            << "\nThe profile was not changed.\n";
        return 1;
    }
    SettingsStore& store = SettingsStore::Current();
    // Asked before the restore, because a store that can't be saved would lose the imported values
    // when the tool ends.
    if (!store.IsPersistent()) {
        err << "profile import: the profile store " << store.Path().string()
            << " cannot be written; the profile was not changed.\n";
        return 1;
    }
    // Read before Restore, so that the final message can name the version that was there before
    // the import.
    const int localVersion = ArchiveData::GetInstance().GetLocalSavedVersion();
    if (!GamePlayData::Restore(record)) {
        err << "profile import: the record could not be written to " << store.Path().string()
            << " (see the log); the profile was not changed.\n";
        return 1;
    }
    out << "Restored profile record version " << record.savedDataVersion << " (the local version was "
        << localVersion << ")\n";
    return 0;
}

}  // namespace

// Sets up the lock, the store and the current-store guard as locals, whose destructors run in
// reverse order: the previous store becomes current again, then this one is closed, and the folder
// lock goes last. Moving a declaration would change that, for instance by freeing the folder while
// the store is still open.
int RunProfileTool(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                   std::ostream& err) {
    // The empty test comes first, so args[0] is not read from an empty list. "show" takes no
    // further word, "export" at most one and "import" exactly one; "show x" is therefore a usage
    // error.
    const bool known = !args.empty() && ((args[0] == "show" && args.size() == 1) ||
                                         (args[0] == "export" && args.size() <= 2) ||
                                         (args[0] == "import" && args.size() == 2));
    if (!known) {
        err << kUsage;
        return 2;
    }
    try {
        // The same folder the game opens its profile in.
        const std::filesystem::path folder =
            dataDir.empty() ? engine::Device::DefaultDataFolder() : std::filesystem::path(dataDir);
        // On a first run the folder may not exist yet; it must be there before the lock and the
        // store can use it. A failure throws and is reported by the handlers below.
        std::filesystem::create_directories(folder);
        std::string busy;
        // Held until the function returns, so it covers the opening of the store as well as the
        // command. If it can't be had, busy supplies the reason to print.
        const std::optional<engine::DataFolderLock> lock = engine::DataFolderLock::Take(folder, busy);
        if (!lock) {
            err << "profile " << args[0] << ": " << busy << "\n";
            return 1;
        }
        std::unique_ptr<SettingsStore> store =
            SettingsStore::Open(folder / engine::DataFolder::kStoreFileName);
        // A refused store ends the command here, before it is made current. One that was damaged
        // and moved aside only causes a message, and the command carries on with the store that
        // was opened.
        if (!store->RefusedReason().empty()) {
            err << "profile " << args[0] << ": the profile " << store->Path().string()
                << " cannot be opened: " << store->RefusedReason()
                << ". It is left where it is, unchanged.\n";
            return 1;
        }
        if (!store->MovedAsideTo().empty())
            err << "profile " << args[0] << ": the profile " << store->Path().string()
                << " was damaged; it was moved to " << store->MovedAsideTo().string() << ".\n";
        // Reading is all that show needs, so this is only a notice; import makes its own check and
        // stops.
        if (store->IsReadOnly() && args[0] == "show")
            err << "profile show: the profile can only be read (" << store->ReadOnlyReason() << ").\n";
        CurrentStore current(store.get());
        if (args[0] == "show") {
            Show(out);
            return 0;
        }
        if (args[0] == "export") return Export(args, out, err);
        return Import(args, out, err);
    } catch (const engine::ContentError& e) {
        // Stands before the general handler so that content errors get their own wording. Both
        // handlers fall through to the return of 1 at the end.
        err << "profile " << args[0] << ": broken content: " << e.what() << "\n";
    } catch (const std::exception& e) {
        err << "profile " << args[0] << ": " << e.what() << "\n";
    }
    return 1;
}

int RunProfileTool(const std::vector<std::string>& args, const std::string& dataDir) {
    return RunProfileTool(args, dataDir, std::cout, std::cerr);
}
