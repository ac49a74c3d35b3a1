#pragma once

#include <memory>
#include <string>

namespace engine {

// A picture asset, named by its path under the assets folder (an SVG drawn at the size shown).
// Sprites are shared and never change, so a pointer identifies one.
class Sprite {
public:
    static std::shared_ptr<const Sprite> Get(const std::string& assetPath);

    explicit Sprite(std::string assetPath) : assetPath_(std::move(assetPath)) {}
    const std::string& assetPath() const { return assetPath_; }

private:
    std::string assetPath_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
