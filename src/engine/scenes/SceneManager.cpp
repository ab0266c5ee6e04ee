/*
 * Loads scenes by name and puts them in place of the world's active scene, either in one call or
 * spread over frames. Both routes share the same steps: ReadScene parses the file and sets up an
 * empty scene with its builder, the builder makes the root objects, and Activate hands the scene
 * to the world. Background loads wait in a queue of which Update moves only the front one, by one
 * stage per call. What a load has made so far sits in its Work, and dropping that Work abandons
 * the load. Until Activate runs, nothing here touches the active scene.
 */
#include "engine/scenes/SceneManager.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/ai/NavMesh.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/MapNavigation.h"

namespace engine {

namespace {

using json = nlohmann::json;

constexpr const char* kFolder = "scenes";
// Reading ends at 0.1 and building covers the range from there to 0.9, so a scene with half its
// roots built reports 0.1 + 0.8 * 0.5 = 0.5.
constexpr float kReadProgress = 0.1f;
constexpr float kReadyProgress = 0.9f;

}  // namespace

// Exists only while its load is unfinished: Activate, a failed Update and the manager's destructor
// all reset the operation's pointer to it.
struct SceneLoadOperation::Work {
    enum class Stage { Read, Build, Ready };
    Stage stage = Stage::Read;
    std::string file;
    // Declared before the build, which refers to it and so must go first.
    std::unique_ptr<Scene> scene;
    // Not owned: it points into `scene`, and stays null when the file has no settings block.
    GameObject* settings = nullptr;
    std::unique_ptr<PrefabLoader::SceneBuild> build;
};

SceneLoadOperation::SceneLoadOperation(std::string name)
    : name_(std::move(name)), work_(std::make_shared<Work>()) {}

SceneManager::SceneManager() : world_(World::Current()) {}

// Callers may still hold a queued operation, so emptying the queue alone would not free its scene.
SceneManager::~SceneManager() {
    // Half-built scenes go now, while their world still exists.
    for (auto& op : queue_) op->work_.reset();
}

SceneManager* SceneManager::Current() {
    return World::HasCurrent() ? World::Current().GetSystem<SceneManager>() : nullptr;
}

std::string SceneManager::ScenePath(const std::string& name) {
    return std::string(kFolder) + "/" + name + ".json";
}

// A name with a slash is refused before a path is built from it, so a name cannot lead into a
// subfolder.
bool SceneManager::Exists(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && Resources::Exists(ScenePath(name));
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const std::string& path : Resources::List(kFolder, ".json")) {
        // Cuts the folder with its slash, then the five characters of the extension:
        // "scenes/arena.json" becomes "arena.json", then "arena".
        std::string stem = path.substr(std::string(kFolder).size() + 1);
        names.push_back(stem.substr(0, stem.size() - 5));
    }
    return names;
}

namespace {

void RequireScene(const std::string& name) {
    if (!SceneManager::Exists(name))
        throw ContentError(SceneManager::ScenePath(name) + ": there is no scene named '" + name + "'");
}

}  // namespace

// Fills `work` in the order its parts depend on each other: file name, scene, settings object,
// then the build that refers to the scene. An exception leaves `work` partly filled, so the caller
// has to discard it.
void SceneManager::ReadScene(const std::string& name, World& world, const std::vector<std::string>& leaveOut,
                             SceneLoadOperation::Work& work) {
    work.file = SceneManager::ScenePath(name);
    const std::string& file = work.file;
    JsonReader doc(Resources::LoadJson(file), file);
    doc.Comment();
    const std::string named = doc.Required<std::string>("name");
    if (named != name)
        doc.Fail("name", "the scene is named '" + named + "' but its file says '" + name + "'");
    doc.Require({"objects"});
    const json& objects = doc.List("objects");
    if (doc.Has("settings")) doc.Consume("settings");
    doc.Finish();

    work.scene = std::make_unique<Scene>(world, name);
    if (doc.Has("settings")) {
        // The block has its own reader, so that faults in it are reported under "settings".
        ConfigReader reader(doc.Raw()["settings"], file, "settings");
        work.scene->BeginBuild();
        GameObject* obj = work.scene->CreateGameObject("Render Settings");
        auto* settings = obj->AddComponent<RenderSettings>();
        try {
            settings->Configure(reader);
            reader.Finish();
        } catch (...) {
            // The build bracket is closed on the failing path too, so the scene is not destroyed
            // in the middle of a build. Passing null leaves the settings object for Activate to
            // wake.
            work.scene->FinishBuild(nullptr);
            throw;
        }
        work.scene->FinishBuild(nullptr);
        work.settings = obj;
    }
    work.build = std::make_unique<PrefabLoader::SceneBuild>(objects, file, *work.scene, leaveOut);
}

// The name is checked here so that the caller gets the error, and again in LoadSceneNow when the
// load really runs. It is captured by copy because the caller's string may be gone by then.
void SceneManager::LoadScene(const std::string& name) {
    RequireScene(name);
    world_.AtEndOfFrame([this, name] { LoadSceneNow(name); });
}

// Passes by the queue, so background loads already waiting go on and will replace this scene in
// their turn. Activate comes last: an error while reading or resolving leaves the active scene
// alone.
Scene& SceneManager::LoadSceneNow(const std::string& name) {
    RequireScene(name);
    auto op = std::shared_ptr<SceneLoadOperation>(new SceneLoadOperation(name));
    ReadScene(name, world_, leftOutRoots, *op->work_);
    op->work_->build->Resolve();
    op->work_->stage = SceneLoadOperation::Work::Stage::Ready;
    Activate(op);
    return world_.ActiveScene();
}

// Only the existence check happens here. The file is read once the load reaches the front of the
// queue, so faults in its content are thrown from Update, not from this call.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    RequireScene(name);
    auto op = std::shared_ptr<SceneLoadOperation>(new SceneLoadOperation(name));
    queue_.push_back(op);
    return op;
}

void SceneManager::ReloadActiveScene() {
    LoadScene(world_.ActiveScene().name());
}

Scene& SceneManager::GetActiveScene() {
    return world_.ActiveScene();
}

void SceneManager::Update() {
    if (queue_.empty()) return;
    // A copy of the pointer, since the handler below removes the queue's own reference and still
    // needs the operation.
    std::shared_ptr<SceneLoadOperation> op = queue_.front();
    try {
        Advance(*op);
    } catch (...) {
        // A broken file ends its load; the active scene stays.
        queue_.pop_front();
        op->work_.reset();
        // Progress is left where it stopped, so isDone together with a progress below 1 tells a
        // caller that the load failed.
        op->done_ = true;
        throw;
    }
    // The permission is read again on each Update, so a held load goes on once it is set; until
    // then it also holds up the loads behind it. The flag keeps a second Update before the end of
    // the frame from queuing the same activation twice.
    if (op->work_->stage == SceneLoadOperation::Work::Stage::Ready && op->allowSceneActivation &&
        !activationQueued_) {
        activationQueued_ = true;
        world_.AtEndOfFrame([this, op] {
            activationQueued_ = false;
            // Removed before Activate, which clears the work and may then throw; an operation left
            // at the front without its work would break the next Update.
            if (!queue_.empty() && queue_.front() == op) queue_.pop_front();
            Activate(op);
        });
    }
}

void SceneManager::Advance(SceneLoadOperation& op) {
    using Stage = SceneLoadOperation::Work::Stage;
    SceneLoadOperation::Work& work = *op.work_;
    switch (work.stage) {
        case Stage::Read:
            // The left-out list is taken as it stands now, not as it was when the load was asked
            // for.
            ReadScene(op.name_, world_, leftOutRoots, work);
            work.stage = Stage::Build;
            op.progress_ = kReadProgress;
            return;
        case Stage::Build: {
            std::size_t made = 0;
            if (buildQuota) {
                // Raising a quota of 0 to 1 keeps the load moving; otherwise it could stay in this
                // stage for good.
                const std::size_t quota = std::max<std::size_t>(1, buildQuota());
                while (made < quota && work.build->Step()) ++made;
            } else {
                using Clock = std::chrono::steady_clock;
                auto until =
                    Clock::now() + std::chrono::microseconds(static_cast<long>(buildBudgetMs * 1000));
                // The clock is read only after a step, so a budget of 0 still builds one root, and
                // one slow root can overrun the budget.
                do {
                    if (!work.build->Step()) break;
                    ++made;
                } while (Clock::now() < until);
            }
            if (buildObserver) buildObserver(made);
            size_t total = work.build->total();
            // A scene without roots counts as fully built, which avoids dividing by zero and lets
            // it become ready in this same call.
            float built =
                total == 0 ? 1.f : static_cast<float>(work.build->built()) / static_cast<float>(total);
            op.progress_ = kReadProgress + (kReadyProgress - kReadProgress) * built;
            if (work.build->built() == total) {
                work.build->Resolve();
                work.stage = Stage::Ready;
                // Set outright because the sum above may be off by a rounding error. The branch
                // below holds an unfinished build at 0.899, so that 0.9 is kept for a ready load.
                op.progress_ = kReadyProgress;
            } else if (op.progress_ >= kReadyProgress) {
                op.progress_ = kReadyProgress - 0.001f;
            }
            return;
        }
        case Stage::Ready:
            return;
    }
}

// The local pointer keeps the build and settings usable after the operation has let go of them. An
// operation whose work is already gone is ignored.
void SceneManager::Activate(const std::shared_ptr<SceneLoadOperation>& op) {
    std::shared_ptr<SceneLoadOperation::Work> work = op->work_;
    if (!work) return;
    Scene& scene = world_.ReplaceActiveScene(std::move(work->scene));
    // Counted before the objects wake, so code that runs as they do already sees the new number.
    ++activations_;
    // The settings object wakes once the build no longer holds the scene.
    work->build->Finish();
    if (work->settings) {
        scene.BeginBuild();
        scene.FinishBuild(work->settings);
    }
    const std::string file = work->file;
    op->work_.reset();
    op->progress_ = 1;
    op->done_ = true;
    Log::Debug("scene '{}' loaded: {} objects", scene.name(), scene.ObjectCount());
    // Once every collider of the map exists: the cover spots are found against them.
    if (MapNavigation::Wanted(scene)) {
        // The scene has been replaced and the operation marked done by now, so an error here
        // reaches the caller with the new scene active. Only the mesh error is reworded, to name
        // the scene file.
        try {
            MapNavigation::Load(scene.name(), scene);
        } catch (const NavMeshBuildError& e) {
            throw ContentError(file + ": the map's geometry gives no navigation mesh: " + e.what());
        }
    }
}

}  // namespace engine
