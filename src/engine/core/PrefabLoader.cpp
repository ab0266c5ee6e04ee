/*
 * Turns parsed JSON entries into scene objects while the scene's build is held open, so nothing
 * wakes half configured. Build recurses through templates and children, creates the objects and
 * lets components read their own fields, while reference fields are parked in the shared
 * BuildContext. Once the tree stands, ResolveAll turns the parked paths into objects, and only
 * then does FinishBuild wake the roots. Instantiate does all this in one call; SceneBuild keeps
 * the same context between steps. An exception while building or resolving ends the hold and rolls
 * the created objects back.
 */
#include "engine/core/PrefabLoader.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

using json = nlohmann::json;

// State shared by the whole recursion of one build. It is not used again after a failure, so Build
// need not restore depth when it throws.
struct BuildContext {
    Scene& scene;
    // Readers whose references wait for the whole file; each with the root its paths start from.
    struct Pending {
        // Kept until resolution, because the pending references are read from it and it reports
        // the ones that fail.
        std::unique_ptr<ConfigReader> reader;
        GameObject* root;  // null: paths start at the scene's roots
    };
    std::vector<Pending> pending;
    // Every object made, so refused content can take all of it back.
    std::vector<GameObject*> created;
    int depth = 0;
    // Scene roots not built.
    std::vector<std::string> leftOut;

    void DestroyCreated() {
        for (GameObject* g : created) World::Current().Destroy(g);
        created.clear();
    }
};

// Lets the component read its fields and queues the reader if it met references. An override runs
// this again on a component the template already configured, so its references are queued later
// and assigned last; the template's own path must still resolve.
void ConfigureComponent(BuildContext& ctx, Component& comp, const json& fields, const std::string& file,
                        GameObject& obj, const std::string& type, GameObject* refRoot, bool hasType) {
    auto reader = std::make_unique<ConfigReader>(fields, file, obj.name, type);
    // The loader has already used this key; unless marked as read, Finish would refuse it.
    // Override fields carry no type.
    if (hasType) reader->Consume("type");
    comp.Configure(*reader);
    reader->Finish();
    if (!reader->PendingRefs().empty()) ctx.pending.push_back({std::move(reader), refRoot});
}

// Runs before any reader has checked the entry, so it copes with a non-object or unnamed one,
// shown as '?'.
std::string ObjectContext(const json& entry) {
    auto name = entry.is_object() ? entry.find("name") : entry.end();
    return "object '" + (name != entry.end() && name->is_string() ? name->get<std::string>() : "?") + "'";
}

// Builds one entry with its template and children and returns its object. fileRoot is the root
// object of the template file being read, null while that root itself is built; sceneFile marks
// entries written directly in a scene file.
GameObject* Build(BuildContext& ctx, const json& entry, const std::string& file, Transform* parent,
                  GameObject* fileRoot, bool sceneFile) {
    // Every member is read and the entry finished before anything is built, so a misspelt key is
    // what gets reported, not what it caused.
    JsonReader r(entry, file, ObjectContext(entry));
    std::string name, tag, sub;
    r.Field("name", name);
    r.Comment();
    const bool instance = r.Field("template", sub);
    const bool hasTag = r.Field("tag", tag);
    if (hasTag && !LayerTable::AcceptsTag(tag))
        r.Fail("tag", "no tag is named '" + tag + "' in " + LayerTable::file());
    int layer = 0;
    const bool hasLayer = r.Field("layer", layer, 0, 31);
    Vector3 position, rotation, scale;
    const bool hasPosition = r.Field("position", position);
    const bool hasRotation = r.Field("rotation", rotation);
    const bool hasScale = r.Field("scale", scale);
    bool active = true;
    const bool hasActive = r.Field("active", active);
    const json& children = r.List("children");
    const json& components = r.List("components");
    if (instance && r.Has("components"))
        r.Fail("components", "a template instance changes its components through 'override'");
    const JsonReader* overrides = nullptr;
    if (r.Has("override")) {
        if (!instance) r.Fail("override", "needs a 'template'");
        JsonReader& ov = r.Object("override");
        // Keyed by component type; each is read by that component's own reader.
        for (const std::string& type : ov.Keys()) ov.Consume(type);
        overrides = &ov;
    }
    r.Finish();
    // Counts open Build calls, so children add to it too, and an instance takes two levels: its
    // own entry and the template's root. The 65th nested call is refused.
    if (++ctx.depth > 64) r.Fail("templates nest too deeply (a template includes itself?)");

    GameObject* obj = nullptr;
    GameObject* thisRoot = nullptr;
    if (instance) {
        const json& tmpl = Resources::LoadJson(sub);
        // The template's root becomes the instance itself, with no wrapper object. The null
        // fileRoot makes references inside the template start at that root, even when the instance
        // sits within another template.
        obj = Build(ctx, tmpl, sub, parent, nullptr, false);
        if (!name.empty()) obj->name = name;
        // Start of the paths written in this entry, not of those in its template. For an instance
        // listed as a child in template A, the override's paths start at A's root.
        thisRoot = sceneFile ? nullptr : (fileRoot ? fileRoot : obj);
        if (overrides) {
            for (const std::string& type : overrides->Keys()) {
                const std::type_info* info = ComponentRegistry::Instance().TypeOf(type);
                if (!info) overrides->Fail(type, "unknown component type '" + type + "'");
                Component* target = nullptr;
                // The type must match exactly, so a derived component is not found by its base,
                // and of several components of one type only the first is overridden.
                for (auto& c : obj->Components())
                    if (typeid(*c) == *info) {
                        target = c.get();
                        break;
                    }
                if (!target) overrides->Fail(type, "the template has no component " + type);
                ConfigureComponent(ctx, *target, overrides->Raw()[type], file, *obj, type, thisRoot, false);
            }
        }
    } else {
        obj = ctx.scene.CreateGameObject(name.empty() ? "GameObject" : name, parent);
        // Recorded before a component can throw. An instance needs no such step, as the inner
        // Build recorded its objects.
        ctx.created.push_back(obj);
        thisRoot = sceneFile ? nullptr : (fileRoot ? fileRoot : obj);
        for (size_t i = 0; i < components.size(); ++i) {
            // Only the type here; the fields are the component's own reader's.
            JsonReader entryReader(components[i], file,
                                   JsonReader::Inside(r.context(), "components[" + std::to_string(i) + "]"));
            const std::string type = entryReader.Required<std::string>("type");
            auto comp = ComponentRegistry::Instance().Create(type);
            if (!comp) entryReader.Fail("type", "unknown component type '" + type + "'");
            Component* raw = obj->AddComponent(std::move(comp));
            ConfigureComponent(ctx, *raw, components[i], file, *obj, type, thisRoot, true);
        }
    }

    // For an instance these replace what the template's root was given; a missing key leaves the
    // template's value alone.
    if (hasTag) obj->tag = tag;
    if (hasLayer) obj->SetLayer(layer);
    if (hasPosition) obj->transform().SetLocalPosition(position);
    if (hasRotation) obj->transform().SetLocalRotation(math::Euler(rotation));
    if (hasScale) obj->transform().SetLocalScale(scale);
    for (const json& child : children) Build(ctx, child, file, &obj->transform(), thisRoot, sceneFile);
    if (hasActive) obj->SetActive(active);
    --ctx.depth;
    return obj;
}

// Returns null when the path leads nowhere. With a null root, "A/B" and "/A/B" both search the
// scene for "A/B", while "." and an empty path give null. With a template root, "A/B" is looked up
// below it only, with no fallback to the scene.
GameObject* ResolvePath(Scene& scene, GameObject* root, const std::string& path) {
    if (path == "." || path.empty()) return root;
    if (!root || path.front() == '/') {
        std::string p = path.front() == '/' ? path.substr(1) : path;
        if (GameObject* g = scene.Find(p)) return g;
        // Persistent objects can be referenced too, but a match in the build's own scene wins.
        if (World::HasCurrent())
            if (GameObject* g = World::Current().PersistentScene().Find(p)) return g;
        return nullptr;
    }
    if (Transform* t = root->transform().Find(path)) return &t->gameObject();
    return nullptr;
}

bool IsLeftOut(const BuildContext& ctx, const std::string& name) {
    return std::find(ctx.leftOut.begin(), ctx.leftOut.end(), name) != ctx.leftOut.end();
}

// The name a root entry gives its object: its own, or its template's root's.
std::string RootName(const json& entry) {
    if (!entry.is_object()) return {};
    if (auto name = entry.find("name"); name != entry.end() && name->is_string())
        return name->get<std::string>();
    if (auto sub = entry.find("template"); sub != entry.end() && sub->is_string()) {
        const json& tmpl = Resources::LoadJson(sub->get<std::string>());
        if (auto name = tmpl.find("name"); tmpl.is_object() && name != tmpl.end() && name->is_string())
            return name->get<std::string>();
    }
    return {};
}

// Must run after the last Build, so that a reference can point to an object built later than its
// owner. A failure leaves the rollback to the caller.
void ResolveAll(BuildContext& ctx) {
    for (auto& p : ctx.pending) {
        for (auto& r : p.reader->PendingRefs()) {
            GameObject* target = ResolvePath(ctx.scene, p.root, r.path);
            if (!target) p.reader->Fail(r.key, "no object at path '" + r.path + "'");
            if (!r.assign(target))
                p.reader->Fail(r.key, "object '" + r.path + "' lacks the referenced component");
        }
    }
    ctx.pending.clear();
}

}  // namespace

// A given position or rotation replaces the file's; null keeps it. Placement and references are
// set before FinishBuild wakes the root. That call is outside the try, so an exception from it
// does not undo the build.
GameObject* PrefabLoader::Instantiate(const json& tmpl, const std::string& file, Scene& scene,
                                      Transform* parent, const Vector3* position,
                                      const Quaternion* rotation) {
    BuildContext ctx{scene, {}, {}, 0, {}};
    scene.BeginBuild();
    GameObject* root = nullptr;
    try {
        root = Build(ctx, tmpl, file, parent, nullptr, false);
        if (position) root->transform().SetPosition(*position);
        if (rotation) root->transform().SetRotation(*rotation);
        ResolveAll(ctx);
    } catch (...) {
        // Never woken, so no hooks run; marked destroyed, so nothing finds them meanwhile.
        scene.FinishBuild(nullptr);
        ctx.DestroyCreated();
        throw;
    }
    scene.FinishBuild(root);
    return root;
}

GameObject* PrefabLoader::Instantiate(const std::string& path, const Vector3& position,
                                      const Quaternion& rotation, Transform* parent) {
    const json& tmpl = Resources::LoadJson(path);
    return Instantiate(tmpl, path, World::Current().ActiveScene(), parent, &position, &rotation);
}

std::vector<GameObject*> PrefabLoader::BuildScene(const json& objects, const std::string& file,
                                                  Scene& scene) {
    SceneBuild build(objects, file, scene);
    return build.Finish();
}

// While open is true the scene has one BeginBuild without its FinishBuild. Abandon and Finish both
// clear the flag, so the hold is ended once.
struct PrefabLoader::SceneBuild::State {
    const json& objects;
    std::string file;
    BuildContext ctx;
    std::vector<GameObject*> roots;
    size_t next = 0;
    bool open = true;
    bool resolved = false;

    // Hands every object back and ends the held build (nothing was woken).
    void Abandon() {
        if (!open) return;
        open = false;
        ctx.scene.FinishBuild(nullptr);
        // DestroyCreated goes through World::Current(), so it is skipped when no world is current.
        if (World::HasCurrent()) ctx.DestroyCreated();
        roots.clear();
    }
};

PrefabLoader::SceneBuild::SceneBuild(const json& objects, std::string file, Scene& scene,
                                     std::vector<std::string> leaveOut) {
    // Thrown before BeginBuild: a throwing constructor runs no destructor, so a hold begun earlier
    // would stay open.
    if (!objects.is_array()) throw ContentError(file + ": field 'objects': expected a list");
    // Braces: clang before 16 has no parenthesized aggregate initialization.
    state_ = std::make_unique<State>(
        State{objects, std::move(file), BuildContext{scene, {}, {}, 0, std::move(leaveOut)}, {}});
    scene.BeginBuild();
}

PrefabLoader::SceneBuild::~SceneBuild() {
    state_->Abandon();
}

// Left-out entries count too, so this reaches total().
size_t PrefabLoader::SceneBuild::built() const {
    return state_->next;
}
size_t PrefabLoader::SceneBuild::total() const {
    return state_->objects.size();
}

bool PrefabLoader::SceneBuild::Step() {
    State& s = *state_;
    if (!s.open) throw std::logic_error("scene build of " + s.file + " already finished");
    if (s.next >= s.objects.size()) return false;
    try {
        // The empty check avoids loading templates just for their names. A skipped entry still
        // returns true, since false would end Resolve's loop early.
        if (!s.ctx.leftOut.empty() && IsLeftOut(s.ctx, RootName(s.objects[s.next]))) {
            ++s.next;
            return true;
        }
        s.roots.push_back(Build(s.ctx, s.objects[s.next], s.file, nullptr, nullptr, true));
        ++s.next;
    } catch (...) {
        s.Abandon();
        throw;
    }
    return true;
}

// Step refuses a closed build, so calling this or Finish after a failure or an earlier Finish
// throws logic_error.
void PrefabLoader::SceneBuild::Resolve() {
    while (Step()) {
    }
    State& s = *state_;
    if (s.resolved) return;
    try {
        ResolveAll(s.ctx);
    } catch (...) {
        s.Abandon();
        throw;
    }
    s.resolved = true;
}

std::vector<GameObject*> PrefabLoader::SceneBuild::Finish() {
    Resolve();
    State& s = *state_;
    // From here the destructor leaves the objects alone, even if waking one throws.
    s.open = false;
    Scene& scene = s.ctx.scene;
    // Ends the hold shared by all entries without waking anything; each root then gets a short
    // hold of its own, whose FinishBuild wakes it.
    scene.FinishBuild(nullptr);
    for (GameObject* r : s.roots) {
        scene.BeginBuild();
        scene.FinishBuild(r);
    }
    return std::move(s.roots);
}

GameObject* Instantiate(const std::string& templatePath, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return PrefabLoader::Instantiate(templatePath, position, rotation, parent);
}

}  // namespace engine
