/*
 * Joins the configured store base and the package name into one address and opens it.
 */
#include "game/online/StoreLink.h"

#include "engine/core/Application.h"
#include "game/services/BuildSettings.h"

namespace game {

std::string StoreLink::Url() {
    return BuildSettings::StoreUrl() + "/app/" + std::string(kPackageName);
}

void StoreLink::Open() {
    engine::Application::OpenURL(Url());
}

}  // namespace game
