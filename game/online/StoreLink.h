#pragma once

#include <string>
#include <string_view>

namespace game {

// The game's page in the store, opened by both update popups.
class StoreLink {
public:
    static constexpr std::string_view kPackageName = "com.qavr.tirvandel";
    static constexpr std::string_view kPlatform = "android";
    static std::string Url();  // the store address + "/app/com.qavr.tirvandel"
    static void Open();
};

}  // namespace game
