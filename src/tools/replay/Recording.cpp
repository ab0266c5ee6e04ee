/*
 * Turns a Recording into bytes and back, and moves those bytes to and from disk. Encode writes
 * through Writer and Decode reads through Reader in the same field order, so a change on one side
 * needs its match on the other. Each frame opens with a byte saying which parts follow; frame
 * length, audio clock and control names build on earlier frames, so frames can be read only in
 * order from the first. Decode checks values as they come and throws Recording::Error at the first
 * bad one.
 */
#include "tools/replay/Recording.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace {

constexpr char kMagic[] = "SKRPLAY";
// Leaves out the string's closing zero, so seven bytes go into the file.
constexpr std::size_t kMagicSize = sizeof(kMagic) - 1;
// A stored text or list longer than this is taken for damage, not data.
constexpr std::uint64_t kMaxCount = 1u << 26;

// Each bit says that one part of the frame follows, and the parts come in the order of the bits.
// All eight are taken, so a further part would need a second byte.
enum FrameBits : unsigned char {
    kDelta = 1,
    kAudio = 2,
    kInputs = 4,
    kButtons = 8,
    kAxes = 16,
    kHash = 32,
    kPlaying = 64,
    kBuilt = 128,
};

class Writer {
public:
    void Byte(unsigned char b) { out_.push_back(static_cast<char>(b)); }
    // Seven bits to a byte, lowest first, with the top bit set while more follow. 300 is written
    // as 0xAC 0x02: its low seven bits with the mark, then the remaining 2.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<unsigned char>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<unsigned char>(v));
    }
    // Folds the sign into the lowest bit, so small negatives stay short: 0, -1, 1, -2 become 0, 1,
    // 2, 3. A plain cast would make -1 take ten bytes.
    void Signed(std::int64_t v) {
        Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // Shifts the bytes out lowest first, so the file does not depend on the byte order of the
    // machine.
    void Fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) Byte(static_cast<unsigned char>(v >> (8 * i)));
    }
    void Float(float f) { Fixed(std::bit_cast<std::uint32_t>(f), 4); }
    void Double(double d) { Fixed(std::bit_cast<std::uint64_t>(d), 8); }
    void Text(const std::string& s) {
        Varint(s.size());
        out_ += s;
    }
    void Raw(const char* s, std::size_t n) { out_.append(s, n); }
    // Not const, so that Encode can move the buffer out instead of copying it.
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

// Holds references to the bytes and to their name, so both must outlive the reader. at_ is the one
// position that every read moves on.
class Reader {
public:
    Reader(const std::string& in, const std::string& what) : in_(in), what_(what) {}

    [[noreturn]] void Fail(const std::string& why) const {
        throw Recording::Error(what_ + ": " + why + " (at byte " + std::to_string(at_) + ")");
    }
    unsigned char Byte() {
        if (at_ >= in_.size()) Fail("the recording is cut short");
        return static_cast<unsigned char>(in_[at_++]);
    }
    // Takes at most ten bytes, enough for 64 bits at seven each; if the tenth still promises more,
    // the number is refused.
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            unsigned char b = Byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("a number runs on too long: the recording is damaged");
    }
    // Undoes Writer::Signed: 3 splits into 1 and a set sign bit, and 1 ^ -1 gives -2.
    std::int64_t Signed() {
        std::uint64_t v = Varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    // Bounds a count by kMaxCount and by the bytes left before a caller sizes anything by it, so a
    // damaged number fails here and not in a huge allocation.
    std::uint64_t Count(const char* what) {
        std::uint64_t n = Varint();
        if (n > kMaxCount || n > in_.size() - at_ + 1)
            Fail(std::string("an impossible ") + what + " count: the recording is damaged");
        return n;
    }
    std::uint64_t Fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        return v;
    }
    float Float() { return std::bit_cast<float>(static_cast<std::uint32_t>(Fixed(4))); }
    double Double() { return std::bit_cast<double>(Fixed(8)); }
    std::string Text() {
        std::uint64_t n = Count("text length");
        // Count lets through one more than the bytes left: with 5 left it accepts 6. The exact
        // check is therefore made here, before the copy.
        if (in_.size() - at_ < n) Fail("the recording is cut short");
        std::string s = in_.substr(at_, n);
        at_ += n;
        return s;
    }
    bool AtEnd() const { return at_ == in_.size(); }
    bool Starts(const char* magic, std::size_t n) const {
        return in_.size() >= n && in_.compare(0, n, magic) == 0;
    }
    // Moves on without a bounds check, so the caller must know the bytes are there, as Decode does
    // after Starts.
    void Skip(std::size_t n) { at_ += n; }

private:
    const std::string& in_;
    const std::string& what_;
    std::size_t at_ = 0;
};

// Button and axis names, each written out the first time and by number after.
class NamesOut {
public:
    // The map's size before the insertion becomes a new name's number. "Fire", "Reload", "Fire"
    // are written as 0 with its text, 1 with its text, then 0 alone.
    void Put(Writer& w, const std::string& name) {
        auto [it, added] = index_.try_emplace(name, index_.size());
        w.Varint(it->second);
        if (added) w.Text(name);
    }

private:
    std::map<std::string, std::size_t> index_;
};

class NamesIn {
public:
    std::string Get(Reader& r) {
        std::uint64_t i = r.Varint();
        // A number equal to the count of names so far means that a new one follows, mirroring
        // NamesOut. Buttons and axes share one table on both sides, so they must be read in the
        // order written.
        if (i == names_.size()) {
            names_.push_back(r.Text());
            return names_.back();
        }
        if (i > names_.size()) r.Fail("a control name that was never given: the recording is damaged");
        return names_[i];
    }

private:
    std::vector<std::string> names_;
};

void PutInput(Writer& w, const Recording::Input& in) {
    using K = engine::UiInput::Kind;
    // Bit 0 is the time of feeding, bit 1 marks a pause event and bit 2 its state. A pause fed
    // before the frame is 6, the matching resume 2, and neither has anything after this byte.
    w.Byte(static_cast<unsigned char>(in.when) | (in.isPause ? 2 : 0) | (in.paused ? 4 : 0));
    if (in.isPause) return;
    w.Byte(static_cast<unsigned char>(in.ui.kind));
    switch (in.ui.kind) {
        case K::Text:
            w.Text(in.ui.text);
            return;
        case K::Key:
            w.Byte(static_cast<unsigned char>(in.ui.key));
            return;
        default:
            break;
    }
    // The remaining kinds carry a pointer id; all but Cancel add a position, and Scroll a delta
    // after that. GetInput must leave off at the same points or every later byte is misread.
    w.Signed(in.ui.pointerId);
    if (in.ui.kind == K::Cancel) return;
    w.Float(in.ui.at.x);
    w.Float(in.ui.at.y);
    if (in.ui.kind == K::Scroll) {
        w.Float(in.ui.delta.x);
        w.Float(in.ui.delta.y);
    }
}

Recording::Input GetInput(Reader& r) {
    using K = engine::UiInput::Kind;
    Recording::Input in;
    unsigned char flags = r.Byte();
    // Bits that PutInput does not set are refused, not ignored.
    if (flags & ~7u) r.Fail("an input of an unknown kind: the recording is damaged");
    in.when = static_cast<Recording::Input::When>(flags & 1);
    in.isPause = flags & 2;
    in.paused = flags & 4;
    if (in.isPause) return in;
    unsigned char kind = r.Byte();
    // Key is taken as the highest kind, and Escape below as the highest key. An enumerator added
    // after either is refused until the bound moves with it.
    if (kind > static_cast<unsigned char>(K::Key))
        r.Fail("an input of an unknown kind: the recording is damaged");
    in.ui.kind = static_cast<K>(kind);
    switch (in.ui.kind) {
        case K::Text:
            in.ui.text = r.Text();
            return in;
        case K::Key: {
            unsigned char key = r.Byte();
            if (key > static_cast<unsigned char>(engine::UiKey::Escape))
                r.Fail("an unknown key: the recording is damaged");
            in.ui.key = static_cast<engine::UiKey>(key);
            return in;
        }
        default:
            break;
    }
    in.ui.pointerId = static_cast<int>(r.Signed());
    if (in.ui.kind == K::Cancel) return in;
    in.ui.at.x = r.Float();
    in.ui.at.y = r.Float();
    if (in.ui.kind == K::Scroll) {
        in.ui.delta.x = r.Float();
        in.ui.delta.y = r.Float();
    }
    return in;
}

}  // namespace

std::string Recording::Encode() const {
    Writer w;
    w.Raw(kMagic, kMagicSize);
    w.Fixed(kVersion, 2);

    const Setup& s = setup;
    w.Text(s.mode);
    w.Text(s.map);
    // No level is stored as -1, which Decode turns back into an empty optional, so level 0 remains
    // a real level.
    w.Signed(s.level ? *s.level : -1);
    w.Varint(static_cast<std::uint64_t>(s.bots));
    w.Fixed(s.seed, 4);
    w.Varint(static_cast<std::uint64_t>(s.width));
    w.Varint(static_cast<std::uint64_t>(s.height));
    w.Text(s.input);
    w.Byte(s.window ? 1 : 0);
    w.Text(s.language);
    w.Signed(s.localSeconds);
    w.Varint(s.profile.size());
    for (const StoredValue& v : s.profile) {
        w.Text(v.key);
        w.Byte(static_cast<unsigned char>(v.type));
        if (v.type == 'i')
            w.Signed(v.intValue);
        else if (v.type == 'f')
            w.Float(v.floatValue);
        else
            w.Text(v.text);
    }

    w.Varint(frames.size());
    NamesOut names;
    // Both sides start from zero and carry the last values along, so a first frame with a delta of
    // 0 sets no kDelta bit and is still read back as 0.
    float delta = 0;
    double audio = 0;
    for (const Frame& f : frames) {
        unsigned char bits = 0;
        // Compares bits, not values: 0 and -0 count as a change, and an unchanged NaN does not, so
        // the exact bits come back.
        if (std::bit_cast<std::uint32_t>(f.delta) != std::bit_cast<std::uint32_t>(delta)) bits |= kDelta;
        if (std::bit_cast<std::uint64_t>(f.audioClock) != std::bit_cast<std::uint64_t>(audio)) bits |= kAudio;
        if (!f.inputs.empty()) bits |= kInputs;
        if (!f.buttons.empty()) bits |= kButtons;
        if (!f.axes.empty()) bits |= kAxes;
        if (f.second) bits |= kHash;
        if (!f.playing.empty()) bits |= kPlaying;
        if (f.built) bits |= kBuilt;
        w.Byte(bits);
        if (bits & kDelta) w.Float(f.delta);
        if (bits & kAudio) w.Double(f.audioClock);
        delta = f.delta;
        audio = f.audioClock;
        if (bits & kInputs) {
            w.Varint(f.inputs.size());
            for (const Input& in : f.inputs) PutInput(w, in);
        }
        if (bits & kButtons) {
            w.Varint(f.buttons.size());
            for (const Button& b : f.buttons) {
                names.Put(w, b.name);
                w.Byte((b.held ? 1 : 0) | (b.down ? 2 : 0) | (b.up ? 4 : 0));
            }
        }
        if (bits & kAxes) {
            w.Varint(f.axes.size());
            for (const Axis& a : f.axes) {
                names.Put(w, a.name);
                w.Float(a.value.x);
                w.Float(a.value.y);
            }
        }
        if (bits & kHash) {
            w.Varint(static_cast<std::uint64_t>(*f.second));
            w.Fixed(f.hash, 8);
        }
        if (bits & kPlaying) {
            w.Varint(f.playing.size());
            // Eight answers to a byte, the first in the lowest bit. Ten answers take two bytes,
            // with the tenth in bit 1 of the second; the count written before them tells how many
            // bits are real.
            for (std::size_t i = 0; i < f.playing.size(); i += 8) {
                unsigned char packed = 0;
                for (std::size_t j = i; j < std::min(i + 8, f.playing.size()); ++j)
                    if (f.playing[j]) packed |= static_cast<unsigned char>(1u << (j - i));
                w.Byte(packed);
            }
        }
        if (bits & kBuilt) w.Varint(f.built);
    }
    w.Text(ending.report);
    w.Text(ending.payment);
    return std::move(w.bytes());
}

Recording Recording::Decode(const std::string& bytes, const std::string& what) {
    Reader r(bytes, what);
    // The magic and the version are checked before anything else is read, since the meaning of the
    // later bytes depends on them.
    if (!r.Starts(kMagic, kMagicSize))
        throw Error(what + ": not a Skirmish recording (it does not start with " + kMagic + ")");
    r.Skip(kMagicSize);
    const auto version = static_cast<std::uint16_t>(r.Fixed(2));
    if (version < kOldestVersion || version > kVersion)
        throw Error(what + ": a recording of format version " + std::to_string(version) +
                    "; this build plays versions " + std::to_string(kOldestVersion) + " to " +
                    std::to_string(kVersion));

    Recording rec;
    Setup& s = rec.setup;
    s.mode = r.Text();
    if (s.mode != "team" && s.mode != "solo" && s.mode != "mission" && s.mode != Setup::kWholeRun)
        r.Fail("the recorded mode '" + s.mode + "' is none of team, solo, mission, game");
    s.map = r.Text();
    const std::int64_t level = r.Signed();
    if (level < -1 || level > 1000) r.Fail("the recorded level is out of range");
    if (level >= 0) s.level = static_cast<int>(level);
    const std::uint64_t bots = r.Varint();
    // 0 stands for the map's own number, so the accepted values are 0 and 2 to 64.
    if (bots == 1 || bots > 64) r.Fail("the recorded number of combatants is out of range");
    s.bots = static_cast<int>(bots);
    s.seed = static_cast<std::uint32_t>(r.Fixed(4));
    s.width = static_cast<int>(r.Varint());
    s.height = static_cast<int>(r.Varint());
    if (s.width < 1 || s.height < 1 || s.width > 16384 || s.height > 16384)
        r.Fail("the recorded screen size is out of range");
    s.input = r.Text();
    s.window = r.Byte() != 0;
    s.language = r.Text();
    s.localSeconds = r.Signed();
    s.profile.resize(r.Count("profile value"));
    for (StoredValue& v : s.profile) {
        v.key = r.Text();
        v.type = static_cast<char>(r.Byte());
        if (v.type == 'i')
            v.intValue = static_cast<std::int32_t>(r.Signed());
        else if (v.type == 'f')
            v.floatValue = r.Float();
        else if (v.type == 's')
            v.text = r.Text();
        else
            r.Fail("a profile value of an unknown type: the recording is damaged");
    }

    rec.frames.resize(r.Count("frame"));
    NamesIn names;
    float delta = 0;
    double audio = 0;
    for (Frame& f : rec.frames) {
        const unsigned char bits = r.Byte();
        // Version 1 has no kBuilt, so its top bit must be clear. In version 2 all eight bits have
        // a meaning and this test cannot fail.
        if (bits & (version < 2 ? ~127u : ~255u))
            r.Fail("a frame of an unknown kind: the recording is damaged");
        if (bits & kDelta) delta = r.Float();
        if (bits & kAudio) audio = r.Double();
        f.delta = delta;
        f.audioClock = audio;
        // Written as a negation so that NaN, which fails every comparison, is refused as well.
        if (!(delta >= 0 && delta < 3600))
            r.Fail("a frame of an impossible length: the recording is damaged");
        if (bits & kInputs) {
            f.inputs.resize(r.Count("input"));
            for (Input& in : f.inputs) in = GetInput(r);
        }
        if (bits & kButtons) {
            f.buttons.resize(r.Count("button"));
            for (Button& b : f.buttons) {
                b.name = names.Get(r);
                unsigned char state = r.Byte();
                if (state & ~7u) r.Fail("a button state of an unknown kind: the recording is damaged");
                b.held = state & 1;
                b.down = state & 2;
                b.up = state & 4;
            }
        }
        if (bits & kAxes) {
            f.axes.resize(r.Count("axis"));
            for (Axis& a : f.axes) {
                a.name = names.Get(r);
                a.value.x = r.Float();
                a.value.y = r.Float();
            }
        }
        if (bits & kHash) {
            f.second = static_cast<int>(r.Varint());
            f.hash = r.Fixed(8);
        }
        if (bits & kPlaying) {
            f.playing.resize(r.Count("sound answer"));
            for (std::size_t i = 0; i < f.playing.size(); i += 8) {
                const unsigned char packed = r.Byte();
                for (std::size_t j = i; j < std::min(i + 8, f.playing.size()); ++j)
                    f.playing[j] = packed & (1u << (j - i));
            }
        }
        if (bits & kBuilt) {
            const std::uint64_t built = r.Varint();
            // Encode sets kBuilt just for a count above zero, so a stored 0 is a sign of damage.
            if (built == 0 || built > kMaxCount) r.Fail("a frame's scene build is damaged");
            f.built = static_cast<std::uint32_t>(built);
        }
    }
    rec.ending.report = r.Text();
    rec.ending.payment = r.Text();
    if (!r.AtEnd()) r.Fail("data after the end of the recording: the file is damaged");
    return rec;
}

// Converts the whole sum at once. Adding converted frame lengths one by one would let the rounding
// of each pile up over a long run.
engine::DeviceClock::TimePoint Recording::ClockAt(engine::DeviceClock::TimePoint start, double played) {
    return start +
           std::chrono::duration_cast<engine::DeviceClock::Duration>(std::chrono::duration<double>(played));
}

Recording Recording::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(file.string() + ": cannot be read (" + std::strerror(errno) + ")");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Decode(bytes.str(), file.string());
}

void Recording::Save(const std::filesystem::path& file) const {
    // The encoding is finished before a file is opened, so a failure in it leaves the disk
    // untouched.
    const std::string bytes = Encode();
    std::filesystem::path temp = file;
    // Stays in the target's own directory, so the rename below need not cross file systems.
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Tested after close, which flushes what is still buffered, so a disk that fills up at the
        // last moment is noticed before the rename replaces an older recording.
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            throw Error(file.string() + ": the recording cannot be written");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) throw Error(file.string() + ": the recording cannot be written (" + ec.message() + ")");
}
