/*
 * Runs both update checks over real HTTP, from CurlHttpBackend to a small server on 127.0.0.1.
 * Backend answers the version request and the remote configuration with a raised version and keeps
 * the parameters it was sent. RunUntil ticks the engine while the server works on its own thread,
 * until both popups show or the time is up. The engine, preferences, HTTP backend and remote
 * configuration are global, so the test sets them before creating components and puts them back at
 * the end.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/CurlHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Data.h"
#include "game/online/GameVersion.h"
#include "game/online/RCManager.h"
#include "game/online/UpdateBC.h"
#include "game/services/BackendRemoteConfig.h"
#include "game/services/OutsideServices.h"

namespace game {
namespace {

// A backend on loopback that answers the version request and the remote configuration with a
// version newer than the app's, and remembers the query of the version request.
class Backend {
public:
    // Routes are registered and the port is bound before the thread starts, so Url() has a real
    // port as soon as the constructor returns, and a request that arrives early finds its handler.
    Backend() {
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_timeout(1);
        const std::string newer = Newer();
        server_.Get("/games/getGameByPackageName", [this, newer](const httplib::Request& req,
                                                                 httplib::Response& res) {
            packageName_ = req.get_param_value("packageName");
            platform_ = req.get_param_value("platform");
            const nlohmann::json reply = {
                {"success", true},
                {"status", 200},
                {"message", "ok"},
                {"data", {{"game", {{"PackageName", packageName_}, {"LastVersion", newer}}}}}};
            res.set_content(reply.dump(), "application/json");
        });
        server_.Get("/remote-config", [newer](const httplib::Request&, httplib::Response& res) {
            res.set_content(nlohmann::json{{"game_version", newer}}.dump(), "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~Backend() {
        // The thread is inside listen_after_bind(), which returns only after stop(). Joining first
        // would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string packageName() const { return packageName_; }
    std::string platform() const { return platform_; }

    // Raises the first number, so an installed 1.2.3 becomes 2.2.3. The dereference relies on the
    // app's own version being one that Parse accepts.
    static std::string Newer() {
        auto parts = *GameVersion::Parse(engine::Application::Version());
        parts.front() += 1;
        std::string text;
        for (long part : parts) {
            text += (text.empty() ? "" : ".") + std::to_string(part);
        }
        return text;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Both are written by the handler on a server thread before it answers, and read by the test
    // after its wait for the popups.
    std::string packageName_;
    std::string platform_;
};

// Frames until `done` or five seconds of real time.
template <class F>
bool RunUntil(F done) {
    // The limit uses the steady clock because the network needs real time, while each Tick
    // advances the game by 1/60 s. The short sleep gives the server thread room to run. The last
    // call to done() decides, so a condition met right at the limit still counts.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
        engine::Engine::Tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(LoopbackUpdate, BothChecksReachTheBackendAndOfferTheNewerVersion) {
    Backend backend;
    engine::Engine::Reset();
    engine::PlayerPrefs::SetBackend(nullptr);
    Data::Reset();
    engine::Http::SetBackend(std::make_shared<engine::CurlHttpBackend>());
    OutsideServices::SetRemoteConfig(std::make_unique<BackendRemoteConfig>(backend.Url()));

    engine::World& world = engine::World::Current();
    engine::GameObject* remotePopup = world.CreateObject("updatePopup");
    // Both popups must start hidden, or the wait below would end before any request was answered.
    remotePopup->SetActive(false);
    engine::GameObject* backendPopup = world.CreateObject("updatePopupBackend");
    backendPopup->SetActive(false);
    auto* rc = world.CreateObject("RCManager")->AddComponent<RCManager>();
    rc->updatePopup = remotePopup;
    auto* bc = world.CreateObject("UpdateBC")->AddComponent<UpdateBC>();
    bc->updatePopup = backendPopup;
    bc->baseUrl = backend.Url();

    EXPECT_TRUE(RunUntil([&] { return remotePopup->activeSelf() && backendPopup->activeSelf(); }));
    EXPECT_EQ(backend.packageName(), "com.qavr.tirvandel");
    EXPECT_EQ(backend.platform(), "android");
    EXPECT_TRUE(Data::isUpdateAvailable);

    // Clears the world first, so that no component is left when its HTTP backend and remote
    // configuration are taken away. The server itself stops later, when `backend` goes out of
    // scope.
    engine::Engine::Reset();
    engine::Http::SetBackend(nullptr);
    OutsideServices::SetRemoteConfig(nullptr);
    Data::Reset();
}

}  // namespace
}  // namespace game
