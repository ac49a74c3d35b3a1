/*
 * Builds two hidden popups that differ only in their object name, and gives each to a controller
 * of its own. Build lays out the card, title and two buttons and hands back the pieces; Add then
 * stores the popup object in the controller and binds the buttons to the controller's methods.
 * Without network consent Add creates neither popups nor controllers.
 */
#include "scenes/UpdatePopups.h"

#include "game/flow/NetworkConsent.h"
#include "game/online/RCManager.h"
#include "game/online/UpdateBC.h"
#include "game/online/UpdateManager.h"
#include "game/online/UpdateManager1.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

struct Popup {
    engine::GameObject* popup = nullptr;
    engine::Button* update = nullptr;
    engine::Button* later = nullptr;
};

Popup Build(UiBuilder& ui, std::string name) {
    constexpr Box kCard{90, 640, 900, 720};
    Popup popup;
    engine::GameObject* card =
        ui.Popup(std::move(name), nullptr, kCard, Texts::updateText, Art::star);
    ui.Label("updateTitle", card, {60, 110, 780, 90}, Texts::updateTitle, 60, Palette::primaryDark)
        ->SetBold(true);
    // Two equal buttons with a gap of 20: 900 / 2 - 70 = 380, so the left one spans 60 to 440 and
    // the right one 460 to 840, leaving 60 at either side.
    const float width = kCard.width / 2 - 70;
    popup.update = ui.TextButton("GotoBazaar", card, {kCard.width / 2 + 10, 500, width, 150},
                                 Texts::update, ButtonLook::Primary, 54);
    popup.later = ui.TextButton("HideUpdatePopup", card, {60, 500, width, 150}, Texts::later,
                                ButtonLook::Quiet, 54);
    // The popup object, not the card, because it holds the shade too.
    popup.popup = card->parent();
    return popup;
}

}  // namespace

void UpdatePopups::Add(UiBuilder& ui) {
    if (!game::NetworkConsent::Allowed()) {
        return;
    }
    const Popup remote = Build(ui, "updatePopup");
    auto* rc = ui.world().CreateObject("RCManager")->AddComponent<game::RCManager>();
    rc->updatePopup = remote.popup;
    remote.popup->AddComponent<game::UpdateManager>();
    UiBuilder::Bind(remote.update, rc, &game::RCManager::GotoBazaar);
    UiBuilder::Bind(remote.later, rc, &game::RCManager::HideUpdatePopup);

    const Popup backend = Build(ui, "updatePopupBackend");
    auto* bc = ui.world().CreateObject("UpdateBC")->AddComponent<game::UpdateBC>();
    bc->updatePopup = backend.popup;
    backend.popup->AddComponent<game::UpdateManager1>();
    UiBuilder::Bind(backend.update, bc, &game::UpdateBC::GotoBazaar);
    UiBuilder::Bind(backend.later, bc, &game::UpdateBC::HideUpdatePopup);
}

}  // namespace scenes
