// Rewrites screenshots as 8-bit palette PNGs (256 colours by median cut), for the pictures kept
// in the repository: a few hundred kilobytes less each, with no visible change on menu screens.
//   shrink_png FILE.png...   (each file is replaced only when the palette version is smaller)

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

// The library's own deflate, which its header declares only with the implementation.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace {

// kBits must stay between 1 and 7: BinOf shifts by 8 - kBits, and BinColour needs at least one
// dropped bit to form its midpoint. At 5, kBins is 1 << 15 = 32768.
constexpr int kBits = 5;
constexpr int kBins = 1 << (3 * kBits);
// 256 is the ceiling, because PalettePng stores each index in one byte and declares 8-bit pixels.
constexpr int kColours = 256;

// Keeps the top five bits of each channel, red highest. (200, 100, 50) becomes 25, 12 and 6, so
// the bin is 25 * 1024 + 12 * 32 + 6 = 25990.
int BinOf(const unsigned char* p) {
    return (p[0] >> (8 - kBits)) << (2 * kBits) | (p[1] >> (8 - kBits)) << kBits | (p[2] >> (8 - kBits));
}

// Gives the middle of the bin, not its lower corner: 25990 returns (204, 100, 52). Black therefore
// comes back as 4 per channel and white as 252.
std::array<int, 3> BinColour(int bin) {
    const int mask = (1 << kBits) - 1, shift = 8 - kBits, half = 1 << (shift - 1);
    return {((bin >> (2 * kBits)) & mask) << shift | half, ((bin >> kBits) & mask) << shift | half,
            (bin & mask) << shift | half};
}

// weight is the sum of the pixel counts of bins, and MedianCut recomputes it for both halves after
// a split.
struct Box {
    std::vector<int> bins;
    long long weight = 0;
};

// Splits the fullest box along its widest channel at the weighted median until there are enough.
std::vector<std::array<int, 3>> MedianCut(const std::vector<long long>& counts) {
    std::vector<Box> boxes(1);
    for (int b = 0; b < kBins; ++b)
        if (counts[b]) {
            boxes[0].bins.push_back(b);
            boxes[0].weight += counts[b];
        }
    while (static_cast<int>(boxes.size()) < kColours) {
        // A box with a single bin rates 0, so it wins only when no box can be split. The check
        // below then ends the loop with fewer than kColours entries.
        auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return (a.bins.size() > 1 ? a.weight : 0) < (b.bins.size() > 1 ? b.weight : 0);
        });
        if (it->bins.size() < 2) break;
        int widest = 0, range = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (int b : it->bins) {
                const int v = BinColour(b)[c];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (hi - lo > range) {
                range = hi - lo;
                widest = c;
            }
        }
        std::sort(it->bins.begin(), it->bins.end(),
                  [&](int a, int b) { return BinColour(a)[widest] < BinColour(b)[widest]; });
        long long seen = 0;
        size_t cut = 0;
        // Moves bins to the lower half while their total stays within half the weight, always
        // leaving one for the upper. Sorted counts 10, 30, 60 have a half of 50, so the cut falls
        // after 40, at index 2.
        while (cut + 1 < it->bins.size() && seen + counts[it->bins[cut]] <= it->weight / 2)
            seen += counts[it->bins[cut++]];
        // A first bin heavier than half leaves cut at 0. Without this the lower box would be
        // empty, and its zero weight would divide the sums below.
        cut = std::max<size_t>(cut, 1);
        Box upper;
        upper.bins.assign(it->bins.begin() + static_cast<long>(cut), it->bins.end());
        it->bins.resize(cut);
        it->weight = 0;
        for (int b : it->bins) it->weight += counts[b];
        for (int b : upper.bins) upper.weight += counts[b];
        // Has to be the last step of the split: push_back may reallocate boxes, which invalidates
        // it.
        boxes.push_back(std::move(upper));
    }
    std::vector<std::array<int, 3>> palette;
    for (const Box& box : boxes) {
        std::array<long long, 3> sum{};
        for (int b : box.bins)
            for (int c = 0; c < 3; ++c) sum[c] += BinColour(b)[c] * counts[b];
        palette.push_back({static_cast<int>(sum[0] / box.weight), static_cast<int>(sum[1] / box.weight),
                           static_cast<int>(sum[2] / box.weight)});
    }
    return palette;
}

// Works a byte at a time through the table of the reflected CRC-32. The final inversion is left to
// Chunk, so a result can be passed back in as crc to continue over more data.
std::uint32_t Crc(const unsigned char* data, size_t n, std::uint32_t crc = 0xffffffffu) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

// A PNG chunk is length, type, body and checksum, both numbers big-endian. The length counts the
// body alone while the checksum covers type and body, hence the joined string. type must hold at
// least four characters.
void Chunk(std::string& out, const char* type, const std::string& body) {
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
    };
    be32(static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    be32(Crc(reinterpret_cast<const unsigned char*>(typed.data()), typed.size()) ^ 0xffffffffu);
}

// Empty when the file cannot be read.
std::string PalettePng(const std::string& file) {
    int w = 0, h = 0, n = 0;
    // Three channels are requested whatever the file holds, so the pixel offsets below can step by
    // 3.
    unsigned char* rgb = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!rgb) return {};
    std::vector<long long> counts(kBins);
    for (long long i = 0; i < 1LL * w * h; ++i) ++counts[BinOf(rgb + 3 * i)];
    const std::vector<std::array<int, 3>> palette = MedianCut(counts);
    // The palette search runs once per used bin instead of once per pixel. Unused bins keep 0 and
    // are not looked up, since the rows come from the same pixels that filled counts.
    std::vector<unsigned char> nearest(kBins);
    for (int b = 0; b < kBins; ++b) {
        if (!counts[b]) continue;
        const std::array<int, 3> c = BinColour(b);
        int best = 0, bestD = 1 << 30;
        for (int p = 0; p < static_cast<int>(palette.size()); ++p) {
            const int dr = c[0] - palette[p][0], dg = c[1] - palette[p][1], db = c[2] - palette[p][2];
            // Weighted distance, with green counting most: a difference of 10 costs 400 in green,
            // 300 in red and 200 in blue.
            const int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
            if (d < bestD) {
                bestD = d;
                best = p;
            }
        }
        nearest[b] = static_cast<unsigned char>(best);
    }
    std::vector<unsigned char> rows;
    rows.reserve(static_cast<size_t>(w + 1) * h);
    for (int y = 0; y < h; ++y) {
        // Each PNG scanline starts with a filter byte, and 0 means the indices are stored
        // unfiltered. That is the extra 1 in the reserve above.
        rows.push_back(0);
        for (int x = 0; x < w; ++x)
            rows.push_back(nearest[BinOf(rgb + 3 * (static_cast<long long>(y) * w + x))]);
    }
    stbi_image_free(rgb);
    int packedSize = 0;
    unsigned char* packed = stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &packedSize, 9);
    if (!packed) return {};
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    for (int v : {w, h})
        for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<char>((v >> s) & 0xff));
    // Depth 8, colour type 3 (palette), then compression, filter and interlace methods 0. The
    // explicit length 5 keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x08\x03\x00\x00\x00", 5);
    Chunk(out, "IHDR", header);
    std::string plte;
    for (const auto& c : palette)
        for (int v : c) plte.push_back(static_cast<char>(v));
    // PNG requires the palette before the image data, so this chunk cannot move below IDAT.
    Chunk(out, "PLTE", plte);
    Chunk(out, "IDAT", std::string(reinterpret_cast<char*>(packed), static_cast<size_t>(packedSize)));
    std::free(packed);
    Chunk(out, "IEND", "");
    return out;
}

}  // namespace

// Exits with 2 when no file is given, 1 when some file failed and 0 otherwise. A failure does not
// stop the files after it.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: shrink_png FILE.png...\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string file = argv[i];
        const std::string small = PalettePng(file);
        if (small.empty()) {
            std::cerr << "shrink_png: cannot read " << file << "\n";
            status = 1;
            continue;
        }
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        const auto before = static_cast<std::streamoff>(in.tellg());
        in.close();
        if (static_cast<std::streamoff>(small.size()) >= before) continue;
        const std::string temporary = file + ".shrinking";
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the rename.
        std::ofstream(temporary, std::ios::binary) << small;
        if (std::rename(temporary.c_str(), file.c_str()) != 0) {
            std::cerr << "shrink_png: cannot replace " << file << "\n";
            std::remove(temporary.c_str());
            status = 1;
        }
    }
    return status;
}
