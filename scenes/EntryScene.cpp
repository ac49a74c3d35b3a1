/*
 * Builds the first scene: the splash, the hidden story, its sound, the permission popup and the
 * objects of the online services. Nearly everything is made first and then handed to one
 * ScenarioHandler, whose methods the three buttons call. The story, its sound, the tip and the
 * services are built switched off, so building the scene starts none of them. Objects are passed
 * on as plain references, so the handler has to be created after them and the bindings after the
 * handler.
 */
#include "scenes/EntryScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/core/Fa.h"
#include "game/flow/FirstTimeMessage.h"
#include "game/flow/ScenarioHandler.h"
#include "game/online/CloudServicesManager.h"
#include "game/online/GA.h"
#include "game/online/NewRcManager.h"
#include "scenes/ScenarioStory.h"
#include "scenes/Texts.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using engine::GameObject;

// Returns the story's root, switched off, and hands the skip button out through `skip`: the
// handler it will call does not exist yet, so Build binds it later.
GameObject* BuildScenario(UiBuilder& ui, engine::Button*& skip) {
    engine::CanvasGroup* cg =
        ui.Panel("scenario", nullptr, engine::Color::White(), Art::backgroundMenu);
    GameObject* root = &cg->gameObject();
    auto* story = root->AddComponent<ScenarioStory>();

    GameObject* bubble = ui.Node("bubble", root, {90, 330, 900, 450});
    ui.Sticker("bubblePicture", bubble, {0, 0, 900, 450}, "pictures/speech_bubble.svg");
    story->line = ui.Label("storyLine", bubble, {60, 40, 780, 300}, u"", 60);
    story->line->SetBold(true);
    story->bubble = bubble;
    // The story receives its lines already converted by faConvert, in the order of
    // Texts::storyLines; the label itself starts empty.
    for (const std::u16string& line : Texts::storyLines) {
        story->lines.push_back(game::Fa::faConvert(line));
    }

    // Carrot, tomato and eggplant walk in from the right, from beyond the screen's edge: the
    // story puts them there when it starts.
    for (int i = 0; i < 3; ++i) {
        engine::Image* character = ui.Sticker(UiBuilder::Indexed("character", i), root,
                                              {1180, 1000, 300, 300}, Art::Page("veg", i + 1));
        story->characters.emplace_back(&character->gameObject());
    }
    // The five tiles of the word they find.
    for (int i = 0; i < 5; ++i) {
        // The x falls by 170 a tile, 150 of picture and 20 of gap: 780, 610, 440, 270, 100. Tile 0
        // is therefore the rightmost, as the word is read.
        engine::Image* tile =
            ui.Picture(UiBuilder::Indexed("storyTile", i), root, {780 - i * 170.0f, 1400, 150, 150},
                       Palette::primary, Art::tile);
        tile->SetRaycastTarget(false);
        // The word they find, first letter on the right.
        ui.RawLabel("letter", &tile->gameObject(), {0, 0, 150, 135},
                    std::u16string(1, Texts::tutorialSample[static_cast<std::size_t>(i)]), 90,
                    engine::Color::Black())
            ->SetBold(true);
        // Zero width and height keep the tile unseen although its object is active; whoever
        // reveals it has to scale it up.
        tile->gameObject().transform().SetLocalScale({0, 0, 1});
        story->tiles.emplace_back(&tile->gameObject());
    }
    skip = ui.TextButton("SkipScenarioBTN", root, {60, 1720, 300, 120, Pin::Bottom}, Texts::skip,
                         ButtonLook::Quiet, 48, Art::iconNext);
    root->SetActive(false);
    return root;
}

}  // namespace

void EntryScene::Build(engine::World& world) {
    UiBuilder ui(world);

    // The splash: the name, a scored row and the carrot.
    engine::CanvasGroup* splashCG =
        ui.Panel("splash", nullptr, engine::Color::White(), Art::backgroundMenu);
    GameObject* splash = &splashCG->gameObject();
    ui.Sticker("titleBadge", splash, {190, 330, 700, 300}, Art::titleBadge);
    ui.Label("title", splash, {190, 380, 700, 180}, Texts::title, 120, Palette::onButton)
        ->SetBold(true);
    ui.Sticker("tiles", splash, {140, 720, 800, 160}, "pictures/splash_tiles.svg");
    ui.Sticker("character", splash, {390, 950, 300, 300}, Art::Page("veg", 1));
    GameObject* welcome =
        &ui.Picture("welcome", splash, {190, 1290, 700, 110}, {1, 1, 1, 0.8f}, {}, 55)
             ->gameObject();
    ui.Label("welcomeText", welcome, {20, 0, 660, 110}, Texts::welcome, 50, Palette::primaryDark)
        ->SetBold(true);
    engine::Image* tipRibbon =
        ui.Picture("tip", splash, {90, 1480, 900, 150}, {1, 1, 1, 0.85f}, {}, 50);
    tipRibbon->SetRaycastTarget(false);
    const auto& tips = Texts::tips;
    // One tip is drawn per build of the scene. The index has to stay below tips.size(), so the
    // draw relies on Range leaving out its upper end and on the list not being empty.
    ui.Label(
        "tipText", &tipRibbon->gameObject(), {30, 0, 840, 150},
        tips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(tips.size())))], 44,
        Palette::ink);
    tipRibbon->gameObject().SetActive(false);

    engine::Button* skip = nullptr;
    GameObject* scenario = BuildScenario(ui, skip);

    GameObject* audio = world.CreateObject("audioSouce");
    auto* source = audio->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::Get(kStoryClip));
    // The handler is given the object and not the source: with play-on-awake set, switching the
    // object on is what starts the clip.
    source->SetPlayOnAwake(true);
    audio->SetActive(false);

    GameObject* card = ui.Popup("popUpPermission", nullptr, {90, 620, 900, 760},
                                Texts::permissionText, Art::iconNoNetwork);
    ui.Label("permissionTitle", card, {60, 110, 780, 90}, Texts::permissionTitle, 60,
             Palette::secondaryDark)
        ->SetBold(true);
    // The two answers share the 900 wide card: 60 to 440 and 460 to 840, the accepting one on the
    // right.
    engine::Button* ok = ui.TextButton("PermissionOKBTN", card, {460, 540, 380, 150},
                                       Texts::permissionOk, ButtonLook::Primary, 54);
    engine::Button* notNow = ui.TextButton("PermissionNotNowBTN", card, {60, 540, 380, 150},
                                           Texts::permissionNotNow, ButtonLook::Quiet, 54);

    // The services' objects outlive the entry scene: they start once, with consent.
    auto service = [&](const char* name) {
        GameObject* object = world.CreateObject(name);
        // Switched off before the caller adds the service's component, so that adding it does not
        // enable it. Adding the component first would let the service start before the player has
        // answered.
        object->SetActive(false);
        world.DontDestroyOnLoad(object);
        return object;
    };
    GameObject* ga = service("ga");
    ga->AddComponent<game::GA>();
    GameObject* anotherGa = service("anotherGa");
    anotherGa->AddComponent<game::NewRcManager>();
    GameObject* cloud = service("cloudServices");
    cloud->AddComponent<game::CloudServicesManager>();

    auto* handler = world.CreateObject("ScenarioHandler")->AddComponent<game::ScenarioHandler>();
    handler->scenario = scenario;
    handler->splash = splash;
    handler->audioSouce = audio;
    // Popup returns the inner card, which the labels and buttons needed as their parent. The
    // handler gets the card's parent, so that it shows or hides the whole popup and not just the
    // card.
    handler->popUpPermission = card->parent();
    handler->ga = ga;
    handler->anotherGa = anotherGa;
    handler->cloudServices = cloud;
    handler->tip = &tipRibbon->gameObject();
    UiBuilder::Bind(ok, handler, &game::ScenarioHandler::PermissionOKBTN);
    UiBuilder::Bind(notNow, handler, &game::ScenarioHandler::PermissionNotNowBTN);
    UiBuilder::Bind(skip, handler, &game::ScenarioHandler::SkipScenarioBTN);

    // After the handler has read it: the welcome shows on the first launch only, and marks the
    // introduction as seen.
    auto* first = world.CreateObject("FirstTimeMessage")->AddComponent<game::FirstTimeMessage>();
    first->messageContainer = welcome;
}

}  // namespace scenes
