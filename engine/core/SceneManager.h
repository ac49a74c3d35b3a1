#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class World;

// Scenes by build index. A scene is a builder function that creates its objects; loading one
// happens at the end of the current frame: the old scene's objects are destroyed (OnDestroy),
// the new scene is built, then its components get Awake in creation order.
class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    static void Register(int buildIndex, std::string name, Builder builder);
    static bool IsRegistered(int buildIndex);
    static int FirstRegistered();  // the lowest build index, or -1
    static void LoadScene(int buildIndex);
    // Loads at once; for the frame loop's end-of-frame step and for start-up.
    static void LoadSceneNow(int buildIndex);
    static bool ProcessPendingLoad();
    static bool HasPendingLoad() { return pending_.has_value(); }

    static Scene* GetActiveScene() { return active_.get(); }
    static int ActiveBuildIndex() { return active_ ? active_->buildIndex() : -1; }
    static void Reset();

    // Raised after a scene was built and awoken, with its build index.
    static inline Event<SceneManager, int> sceneLoaded;

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    static std::map<int, Entry>& Registry();
    static inline std::unique_ptr<Scene> active_;
    static inline std::optional<int> pending_;
};

}  // namespace engine
