/*
 * Reads the list of surfaces into one table shared by the process, and builds two GL texture
 * arrays from the images it names. Table order is the link between the halves: entry i becomes
 * layer i in both arrays and tile size i, while Index hands out i + 1 so that 0 can mean no
 * surface. The table refreshes itself when the list resolves to another path; arrays already
 * uploaded stay as they are until Release or Forget.
 */
#include "engine/render/SurfaceTextures.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr const char* kList = "Surfaces/surfaces.txt";

std::vector<SurfaceTextures::Entry>& Table() {
    static std::vector<SurfaceTextures::Entry> table;
    return table;
}
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}
// The file the table came from: another asset folder (tests switch them) reads its own.
std::string& Source() {
    static std::string source;
    return source;
}

// Resolve returns a path even for a file that is not there, so Exists is asked first; an empty
// string means there is no list.
std::string CurrentSource() {
    return Resources::Exists(kList) ? Resources::Resolve(kList).string() : std::string();
}

// Sets the flag and the source before reading, so a missing list is remembered as well: the source
// stays equal to the empty CurrentSource and the warning is not repeated on each call.
void Load() {
    Loaded() = true;
    auto& table = Table();
    table.clear();
    Source() = CurrentSource();
    if (Source().empty()) {
        Log::Warn("render: no {} in the assets; surfaces draw in plain colour", kList);
        return;
    }
    std::istringstream in(Resources::ReadText(kList));
    std::string line;
    while (std::getline(in, line)) {
        // A row is a name, a tab and a number: "brick", tab, "1.5" gives brick at 1.5 metres per
        // tile. Rows without a tab are skipped and take no layer.
        const size_t tab = line.find('\t');
        if (line.empty() || tab == std::string::npos) continue;
        SurfaceTextures::Entry e;
        e.name = line.substr(0, tab);
        // When stof throws, the entry keeps its default of 2 metres and still joins the table.
        try {
            e.metresPerTile = std::stof(line.substr(tab + 1));
        } catch (const std::exception&) {
            Log::Warn("render: {}: '{}' has no tile size", kList, e.name);
        }
        if (e.metresPerTile <= 0) e.metresPerTile = 2;
        table.push_back(std::move(e));
    }
}

}  // namespace

const std::vector<SurfaceTextures::Entry>& SurfaceTextures::All() {
    // Resolves the path on every call, which touches the file system. A reload refills the same
    // vector, so references to its entries do not outlive one.
    if (!Loaded() || Source() != CurrentSource()) Load();
    return Table();
}

int SurfaceTextures::Index(const std::string& name) {
    if (name.empty()) return 0;
    const auto& all = All();
    // The first match wins. A name in the second row has i = 1 and returns 2, which stands for
    // layer 1.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return static_cast<int>(i) + 1;
    return -1;
}

std::string SurfaceTextures::Names() {
    std::string out;
    for (const Entry& e : All()) out += (out.empty() ? "" : ", ") + e.name;
    return out;
}

// Only lowers the flag; the next All() does the reading.
void SurfaceTextures::Reload() {
    Loaded() = false;
}

void SurfaceArrays::Upload() {
    // Set before anything can fail, so a bad set of images is not decoded again on each Bind.
    tried_ = true;
    const auto& all = SurfaceTextures::All();
    if (all.empty()) return;
    int size = 0;
    std::vector<uint8_t> albedo, normal;
    tileSizes_.clear();
    for (const auto& e : all) {
        for (int kind = 0; kind < 2; ++kind) {
            const std::string file = "Surfaces/" + e.name + (kind == 0 ? "_albedo.png" : "_normal.png");
            int w = 0, h = 0, n = 0;
            stbi_uc* px = Resources::Exists(file)
                              ? stbi_load(Resources::Resolve(file).string().c_str(), &w, &h, &n, 4)
                              : nullptr;
            // All layers of a texture array share one size, so the first image sets it and the
            // rest must match. One bad file gives up the whole set: albedo_ stays 0 and Bind
            // returns false.
            if (!px || w != h || (size && w != size)) {
                if (px) stbi_image_free(px);
                Log::Warn(
                    "render: {} is missing or not square like the others; surfaces draw in plain colour",
                    file);
                tileSizes_.clear();
                return;
            }
            size = w;
            auto& dest = kind == 0 ? albedo : normal;
            // Layers are appended back to back in table order, the layout glTexImage3D reads. A
            // 512x512 image adds 1,048,576 bytes.
            dest.insert(dest.end(), px, px + static_cast<size_t>(w) * h * 4);
            stbi_image_free(px);
        }
        tileSizes_.push_back(e.metresPerTile);
    }
    const GLsizei layers = static_cast<GLsizei>(all.size());
    // GL objects are made only after every file has decoded, so the early returns above leave none
    // behind.
    for (int kind = 0; kind < 2; ++kind) {
        GLuint& id = kind == 0 ? albedo_ : normal_;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D_ARRAY, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     (kind == 0 ? albedo : normal).data());
        // The minifying filter below reads mip levels, and without them the texture would be
        // incomplete.
        glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Nearest between mip levels: half the fetches of trilinear, and the software
        // rasterizer pays for every one.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

// Leaves texture unit 0 active, whichever unit was active before.
bool SurfaceArrays::Bind(int albedoUnit, int normalUnit) {
    if (!tried_) Upload();
    if (!albedo_) return false;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(albedoUnit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, albedo_);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(normalUnit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, normal_);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

void SurfaceArrays::Release() {
    if (albedo_) glDeleteTextures(1, &albedo_);
    if (normal_) glDeleteTextures(1, &normal_);
    Forget();
}

// Drops the ids without deleting them, for a context that is already gone. Clearing tried_ lets
// the next Bind upload again.
void SurfaceArrays::Forget() {
    albedo_ = normal_ = 0;
    tried_ = false;
    tileSizes_.clear();
}

}  // namespace engine
