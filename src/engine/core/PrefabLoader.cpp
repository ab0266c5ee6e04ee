#include "engine/core/PrefabLoader.h"

#include <functional>
#include <set>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

using json = nlohmann::json;

struct BuildContext {
    Scene& scene;
    // Readers whose references wait for the whole file; each with the root its paths start from.
    struct Pending {
        std::unique_ptr<ConfigReader> reader;
        GameObject* root;  // null: paths start at the scene's roots
    };
    std::vector<Pending> pending;
    // Every object made, so refused content can take all of it back.
    std::vector<GameObject*> created;
    int depth = 0;

    void DestroyCreated() {
        for (GameObject* g : created) World::Current().Destroy(g);
        created.clear();
    }
};

[[noreturn]] void Fail(const std::string& file, const std::string& object, const std::string& what) {
    throw ContentError(file + ": object '" + object + "': " + what);
}

Vector3 ReadVec3(const json& j, const std::string& file, const std::string& obj, const char* key) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        Fail(file, obj, std::string("'") + key + "' must be [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

void ConfigureComponent(BuildContext& ctx, Component& comp, const json& fields, const std::string& file,
                        GameObject& obj, const std::string& type, GameObject* refRoot) {
    auto reader = std::make_unique<ConfigReader>(fields, file, obj.name, type);
    comp.Configure(*reader);
    auto unused = reader->UnusedKeys();
    if (!unused.empty()) Fail(file, obj.name, "component " + type + " has no field '" + unused.front() + "'");
    if (!reader->PendingRefs().empty()) ctx.pending.push_back({std::move(reader), refRoot});
}

GameObject* Build(BuildContext& ctx, const json& entry, const std::string& file, Transform* parent,
                  GameObject* fileRoot, bool sceneFile);

const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                           "components", "children", "template", "override", "comment"};

GameObject* Build(BuildContext& ctx, const json& entry, const std::string& file, Transform* parent,
                  GameObject* fileRoot, bool sceneFile) {
    if (!entry.is_object()) throw ContentError(file + ": an object entry must be a JSON object");
    std::string name = entry.value("name", std::string());
    if (entry.contains("name") && !entry["name"].is_string()) Fail(file, "?", "'name' must be a text");
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!kObjectKeys.count(it.key())) Fail(file, name.empty() ? "?" : name, "unknown key '" + it.key() + "'");
    if (++ctx.depth > 64) Fail(file, name, "templates nest too deeply (a template includes itself?)");

    GameObject* obj = nullptr;
    GameObject* thisRoot = nullptr;
    if (entry.contains("template")) {
        if (!entry["template"].is_string()) Fail(file, name, "'template' must be a path");
        std::string sub = entry["template"].get<std::string>();
        const json& tmpl = Resources::LoadJson(sub);
        obj = Build(ctx, tmpl, sub, parent, nullptr, false);
        if (!name.empty()) obj->name = name;
        thisRoot = sceneFile ? nullptr : (fileRoot ? fileRoot : obj);
        if (entry.contains("override")) {
            const json& ov = entry["override"];
            if (!ov.is_object()) Fail(file, obj->name, "'override' must map component types to fields");
            for (auto it = ov.begin(); it != ov.end(); ++it) {
                const std::type_info* type = ComponentRegistry::Instance().TypeOf(it.key());
                if (!type) Fail(file, obj->name, "unknown component type '" + it.key() + "'");
                Component* target = nullptr;
                for (auto& c : obj->Components())
                    if (typeid(*c) == *type) {
                        target = c.get();
                        break;
                    }
                if (!target) Fail(file, obj->name, "override names component " + it.key() + " that the template lacks");
                ConfigureComponent(ctx, *target, it.value(), file, *obj, it.key(), thisRoot);
            }
        }
    } else {
        if (entry.contains("override")) Fail(file, name, "'override' needs a 'template'");
        obj = ctx.scene.CreateGameObject(name.empty() ? "GameObject" : name, parent);
        ctx.created.push_back(obj);
        thisRoot = sceneFile ? nullptr : (fileRoot ? fileRoot : obj);
        if (entry.contains("components")) {
            const json& comps = entry["components"];
            if (!comps.is_array()) Fail(file, obj->name, "'components' must be a list");
            for (auto& cj : comps) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    Fail(file, obj->name, "each component needs a \"type\"");
                std::string type = cj["type"].get<std::string>();
                auto comp = ComponentRegistry::Instance().Create(type);
                if (!comp) Fail(file, obj->name, "unknown component type '" + type + "'");
                Component* raw = obj->AddComponent(std::move(comp));
                ConfigureComponent(ctx, *raw, cj, file, *obj, type, thisRoot);
            }
        }
    }

    if (entry.contains("tag")) {
        if (!entry["tag"].is_string()) Fail(file, obj->name, "'tag' must be a text");
        obj->tag = entry["tag"].get<std::string>();
        if (!LayerTable::AcceptsTag(obj->tag))
            Fail(file, obj->name, "no tag is named '" + obj->tag + "' in " + LayerTable::file());
    }
    if (entry.contains("layer")) {
        if (!entry["layer"].is_number_integer() || entry["layer"].get<int>() < 0 || entry["layer"].get<int>() > 31)
            Fail(file, obj->name, "'layer' must be an integer 0..31");
        obj->SetLayer(entry["layer"].get<int>());
    }
    if (entry.contains("position"))
        obj->transform().SetLocalPosition(ReadVec3(entry["position"], file, obj->name, "position"));
    if (entry.contains("rotation"))
        obj->transform().SetLocalRotation(math::Euler(ReadVec3(entry["rotation"], file, obj->name, "rotation")));
    if (entry.contains("scale")) obj->transform().SetLocalScale(ReadVec3(entry["scale"], file, obj->name, "scale"));
    if (entry.contains("children")) {
        const json& ch = entry["children"];
        if (!ch.is_array()) Fail(file, obj->name, "'children' must be a list");
        for (auto& c : ch) Build(ctx, c, file, &obj->transform(), thisRoot, sceneFile);
    }
    if (entry.contains("active")) {
        if (!entry["active"].is_boolean()) Fail(file, obj->name, "'active' must be true or false");
        obj->SetActive(entry["active"].get<bool>());
    }
    --ctx.depth;
    return obj;
}

GameObject* ResolvePath(Scene& scene, GameObject* root, const std::string& path) {
    if (path == "." || path.empty()) return root;
    if (!root || path.front() == '/') {
        std::string p = path.front() == '/' ? path.substr(1) : path;
        if (GameObject* g = scene.Find(p)) return g;
        if (World::HasCurrent())
            if (GameObject* g = World::Current().PersistentScene().Find(p)) return g;
        return nullptr;
    }
    if (Transform* t = root->transform().Find(path)) return &t->gameObject();
    return nullptr;
}

void ResolveAll(BuildContext& ctx) {
    for (auto& p : ctx.pending) {
        for (auto& r : p.reader->PendingRefs()) {
            GameObject* target = ResolvePath(ctx.scene, p.root, r.path);
            if (!target) p.reader->Fail(r.key, "no object at path '" + r.path + "'");
            if (!r.assign(target)) p.reader->Fail(r.key, "object '" + r.path + "' lacks the referenced component");
        }
    }
    ctx.pending.clear();
}

}  // namespace

GameObject* PrefabLoader::Instantiate(const json& tmpl, const std::string& file, Scene& scene, Transform* parent,
                                      const Vector3* position, const Quaternion* rotation) {
    BuildContext ctx{scene, {}, {}, 0};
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

GameObject* PrefabLoader::Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                                      Transform* parent) {
    const json& tmpl = Resources::LoadJson(path);
    return Instantiate(tmpl, path, World::Current().ActiveScene(), parent, &position, &rotation);
}

std::vector<GameObject*> PrefabLoader::BuildScene(const json& objects, const std::string& file, Scene& scene) {
    SceneBuild build(objects, file, scene);
    return build.Finish();
}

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
        if (World::HasCurrent()) ctx.DestroyCreated();
        roots.clear();
    }
};

PrefabLoader::SceneBuild::SceneBuild(const json& objects, std::string file, Scene& scene) {
    if (!objects.is_array()) throw ContentError(file + ": 'objects' must be a list");
    state_ = std::make_unique<State>(objects, std::move(file), BuildContext{scene, {}, {}, 0});
    scene.BeginBuild();
}

PrefabLoader::SceneBuild::~SceneBuild() { state_->Abandon(); }

size_t PrefabLoader::SceneBuild::built() const { return state_->next; }
size_t PrefabLoader::SceneBuild::total() const { return state_->objects.size(); }

bool PrefabLoader::SceneBuild::Step() {
    State& s = *state_;
    if (!s.open) throw std::logic_error("scene build of " + s.file + " already finished");
    if (s.next >= s.objects.size()) return false;
    try {
        s.roots.push_back(Build(s.ctx, s.objects[s.next], s.file, nullptr, nullptr, true));
        ++s.next;
    } catch (...) {
        s.Abandon();
        throw;
    }
    return true;
}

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
    s.open = false;
    Scene& scene = s.ctx.scene;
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

