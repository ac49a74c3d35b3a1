#pragma once

#include <string>

namespace engine {

// One loaded scene. Objects know their scene; loading another scene destroys every object of the
// old one except those moved to the persistent scene with World::DontDestroyOnLoad.
class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

private:
    int buildIndex_;
    std::string name_;
};

}  // namespace engine
