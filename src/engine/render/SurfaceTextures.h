#pragma once

#include <string>
#include <vector>

namespace engine {

// The world's tiling surface textures ("concrete", "brick", "grass", ...): painted at build time
// into Surfaces/ (an albedo and a normal map per name, listed in Surfaces/surfaces.txt with the
// metres one tile covers) and drawn from two texture arrays, so a surface costs no draw call.
// Materials and map pieces name a surface; the name table works without GL (content is checked
// headless too), the arrays are made when something is drawn.
class SurfaceTextures {
public:
    struct Entry {
        std::string name;
        float metresPerTile = 2;
    };

    // The table, read once from the assets; empty (with one warning) when the list is missing.
    static const std::vector<Entry>& All();
    // Layer plus one of `name` (the value a Vertex or Material carries), 0 for "" and -1 for a
    // name not in the table.
    static int Index(const std::string& name);
    // Every name, comma separated, for messages.
    static std::string Names();
    // Reads the table again (after a change of asset folder).
    static void Reload();
};

// GL side: the two arrays (albedo, normal), uploaded with mip-maps on first use. Needs a current
// GL context.
class SurfaceArrays {
public:
    SurfaceArrays() = default;
    SurfaceArrays(const SurfaceArrays&) = delete;
    SurfaceArrays& operator=(const SurfaceArrays&) = delete;

    // Binds albedo to `albedoUnit` and normals to `normalUnit`; false when there is nothing to bind.
    bool Bind(int albedoUnit, int normalUnit);
    void Release();
    void Forget();
    // Metres per tile of each layer, in layer order.
    const std::vector<float>& TileSizes() const { return tileSizes_; }

private:
    void Upload();

    bool tried_ = false;
    unsigned albedo_ = 0;
    unsigned normal_ = 0;
    std::vector<float> tileSizes_;
};

}  // namespace engine
