/*
 * Keeps the account, saved games and best scores as JSON files under folder_ and reads them again
 * on each call, so devices that share the folder see each other's writes. Names that come from
 * callers pass through FileName before they become part of a path; ReadJson loads and WriteJson
 * stores. A missing file counts as nothing stored yet, while a damaged one throws before the
 * calling method writes anything.
 */
#include "engine/sdk/GamesServicesCloud.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// A name the service was given, made safe as one file name.
std::string FileName(const std::string& name) {
    // Bytes other than ASCII letters, digits, '-', '_' and '.' turn into '_', so "my save/1" gives
    // "my_save_1" and no path separator survives.
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        out += plain ? c : '_';
    }
    // An empty name or a leading dot gets an underscore in front: ".." becomes "_..", an entry of
    // the folder and not its parent.
    if (out.empty() || out[0] == '.') out = "_" + out;
    return out;
}

// Tells absent from broken: no file gives nullopt, which callers take as an empty start, while a
// file that cannot be opened or parsed throws.
std::optional<nlohmann::json> ReadJson(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error comes back as a discarded value, so it shares the branch
    // below with valid JSON of another kind, such as an array.
    nlohmann::json value = nlohmann::json::parse(text.str(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        // Kept for whoever wants to look; the caller's call fails, the next write starts over.
        fs::rename(file, fs::path(file.string() + ".bad"), ec);
        throw std::runtime_error(file.string() + " is not a JSON object (kept as .bad)");
    }
    return value;
}

void WriteJson(const fs::path& file, const nlohmann::json& value) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The last extension is .tmp, so the directory scans, which take only .json, pass over an
    // unfinished file; .bad files are skipped the same way.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << value.dump();
        // Flushing first brings a late write error, such as a full disk, into the check below,
        // before the good file is replaced. The block then closes the stream, since Windows can
        // refuse to rename an open file.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, file, ec);
    if (ec) throw std::runtime_error("cannot replace " + file.string() + ": " + ec.message());
}

std::string NewUserId() {
    std::random_device device;
    std::mt19937_64 rng(device());
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id = "g";
    for (int i = 0; i < 20; ++i) id += kDigits[rng() % 16];
    return id;
}

}  // namespace

GamesServicesCloud::Account GamesServicesCloud::LoadOrCreateAccount(const std::string& nameForNew) {
    const fs::path file = folder_ / "account.json";
    if (std::optional<nlohmann::json> j = ReadJson(file)) {
        // An existing account without an id is an error, not a reason to make a new one, which
        // would overwrite the file.
        if (j->value("userId", "").empty()) throw std::runtime_error(file.string() + " has no userId");
        return {j->value("userId", ""), j->value("userName", "")};
    }
    Account account{NewUserId(), nameForNew};
    WriteJson(file, {{"userId", account.userId}, {"userName", account.userName}});
    return account;
}

std::optional<GamesServicesCloud::SavedCopy> GamesServicesCloud::MostRecentCopy(const std::string& name) {
    const fs::path dir = folder_ / "saves" / FileName(name);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    std::optional<SavedCopy> best;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::optional<nlohmann::json> j = ReadJson(entry.path());
        if (!j) continue;
        SavedCopy copy{j->value("device", ""), j->value("sequence", std::int64_t{0}),
                       j->value("description", ""), j->value("data", "")};
        // Strictly greater, so with sequences 4 and 7 the copy with 7 wins whatever order the
        // directory lists them in.
        if (!best || copy.sequence > best->sequence) best = std::move(copy);
    }
    return best;
}

void GamesServicesCloud::Commit(const std::string& name, const std::string& device,
                                const std::string& description, const std::string& data) {
    const fs::path dir = folder_ / "saves" / FileName(name);
    // Takes the highest sequence of all devices, not just this one's: copies at 4 and 7 make the
    // new one 8, and the first commit gets 1. A broken copy throws here, before the write.
    std::int64_t sequence = 0;
    if (std::optional<SavedCopy> last = MostRecentCopy(name)) sequence = last->sequence;
    WriteJson(dir / (FileName(device) + ".json"),
              {{"device", device}, {"sequence", sequence + 1}, {"description", description}, {"data", data}});
}

void GamesServicesCloud::Post(const std::string& board, const Score& score) {
    const fs::path file = folder_ / "leaderboards" / (FileName(board) + ".json");
    nlohmann::json j = ReadJson(file).value_or(nlohmann::json::object());
    nlohmann::json& scores = j["scores"];
    if (!scores.is_object()) scores = nlohmann::json::object();
    // Indexing adds a null entry for a user who has not posted here, which is why the uses below
    // ask is_object first.
    nlohmann::json& mine = scores[score.userId];
    if (mine.is_object() && mine.value("value", std::int64_t{0}) >= score.value &&
        mine.value("name", "") == score.userName)
        return;
    // Reached with a lower score when only the name changed: 900 stored and 700 posted under a new
    // name keeps 900 and updates the name.
    const std::int64_t best =
        mine.is_object() ? std::max(mine.value("value", score.value), score.value) : score.value;
    mine = {{"name", score.userName}, {"value", best}};
    WriteJson(file, j);
}

std::vector<GamesServicesCloud::Score> GamesServicesCloud::Posted(const std::string& board) {
    std::vector<Score> out;
    std::optional<nlohmann::json> j = ReadJson(folder_ / "leaderboards" / (FileName(board) + ".json"));
    if (!j || !(*j)["scores"].is_object()) return out;
    for (const auto& [id, entry] : (*j)["scores"].items())
        if (entry.is_object())
            out.push_back({id, entry.value("name", ""), entry.value("value", std::int64_t{0})});
    // Ordering equal values by user id keeps ranks the same from one load to the next.
    std::sort(out.begin(), out.end(), [](const Score& a, const Score& b) {
        return a.value != b.value ? a.value > b.value : a.userId < b.userId;
    });
    return out;
}

std::string GamesServicesCloud::PostedName(const std::string& userId) {
    const fs::path dir = folder_ / "leaderboards";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::optional<nlohmann::json> j = ReadJson(entry.path());
        if (!j || !(*j)["scores"].is_object()) continue;
        if (auto it = (*j)["scores"].find(userId); it != (*j)["scores"].end() && it->is_object())
            return it->value("name", "");
    }
    return {};
}

}  // namespace engine
