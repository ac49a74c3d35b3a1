#pragma once

#include <memory>
#include <string>

namespace engine {

// A sound asset, named by its path under the assets folder. Shared and immutable.
class AudioClip {
public:
    static std::shared_ptr<const AudioClip> Get(const std::string& assetPath);
    explicit AudioClip(std::string assetPath) : assetPath_(std::move(assetPath)) {}
    const std::string& assetPath() const { return assetPath_; }

private:
    std::string assetPath_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
