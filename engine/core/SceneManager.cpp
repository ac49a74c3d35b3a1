/*
 * Keeps scene builders by index and swaps the active scene. LoadScene only records a request;
 * ProcessPendingLoad later carries it out through LoadSceneNow, which unloads the old objects,
 * runs the builder and raises sceneLoaded last.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/World.h"

namespace engine {

std::map<int, SceneManager::Entry>& SceneManager::Registry() {
    static std::map<int, Entry> registry;
    return registry;
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    // Registering an index again replaces its entry.
    Registry()[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) {
    return Registry().contains(buildIndex);
}

int SceneManager::FirstRegistered() {
    // The map is sorted by key, so its first entry has the lowest index.
    return Registry().empty() ? -1 : Registry().begin()->first;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // A second request before the load replaces the first.
    pending_ = buildIndex;
}

bool SceneManager::ProcessPendingLoad() {
    if (!pending_) {
        return false;
    }
    const int index = *pending_;
    // Cleared before loading, so a LoadScene call made during the build stays queued for the next
    // pass.
    pending_.reset();
    LoadSceneNow(index);
    return true;
}

void SceneManager::LoadSceneNow(int buildIndex) {
    auto it = Registry().find(buildIndex);
    if (it == Registry().end()) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    World& world = World::Current();
    if (active_) {
        world.UnloadScene(active_.get());
    }
    // Frees the old Scene, so its objects must be unloaded first.
    active_ = std::make_unique<Scene>(buildIndex, it->second.name);
    world.SetActiveScene(active_.get());
    world.BeginBuild();
    it->second.builder(world);
    world.EndBuild();
    // Duplicates that removed themselves in Awake are gone before anything starts.
    world.FlushDestroyed();
    Redraw::Request();
    sceneLoaded.Raise(buildIndex);
}

void SceneManager::Reset() {
    World& world = World::Current();
    // The world is cleared while the scene its objects refer to still exists. Registered builders
    // are kept.
    world.Clear();
    active_.reset();
    pending_.reset();
}

}  // namespace engine
