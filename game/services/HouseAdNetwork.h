#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/AdNetwork.h"

namespace game {

// Whether house ads load.
enum class HouseAdFill { Ok, None, Error };

struct HouseAdSettings {
    double watchSeconds = 15;  // how long a rewarded ad must stay up to earn its reward
    HouseAdFill fill = HouseAdFill::Ok;
    double loadSeconds = 1.5;  // from prepare (or the end of the last ad) to loaded
};

// Our own ad network, needing no outside service: its "ad" is a full-screen promotion of the
// game's modes that the scenes draw while IsShowing, with a countdown and a close button that
// calls Close. A rewarded ad closed after watchSeconds earns its reward; closed earlier, not.
// After each ad it loads the next one of the same placement. Clocked in real time.
class HouseAdNetwork : public AdNetwork {
public:
    explicit HouseAdNetwork(HouseAdSettings settings = {});

    static std::unique_ptr<AdNetwork> FromBuildSettings();
    static std::optional<HouseAdFill> ParseFill(std::string_view text);
    // The network in use when it is a house network, else null.
    static HouseAdNetwork* Active();

    void Configure(const std::string& appId) override;
    void PrepareRewarded(const std::string& placementId) override;
    void PrepareInterstitial(const std::string& placementId) override;
    bool IsLoaded(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    void Poll() override;

    // The ad on screen.
    bool IsShowing() const { return !showing_.empty(); }
    const std::string& ShowingPlacement() const { return showing_; }
    bool ShowingRewarded() const;
    double SecondsLeft() const;
    bool Earned() const { return SecondsLeft() <= 0; }
    // The close button: ends the ad on screen; its closed event follows in the next Poll.
    void Close();

    // "idle", "loading", "loaded" or "showing".
    std::string StatusName(const std::string& placementId) const;
    HouseAdSettings& settings() { return settings_; }

private:
    enum class Kind { Rewarded, Interstitial };
    enum class Status { Idle, Loading, Loaded, Showing };
    struct Placement {
        Kind kind = Kind::Rewarded;
        Status status = Status::Idle;
        double readyAt = 0;
    };

    void Prepare(const std::string& placementId, Kind kind);
    void Queue(std::function<void()> event);
    static double Now();

    HouseAdSettings settings_;
    bool configured_ = false;
    std::map<std::string, Placement> placements_;
    std::string showing_;
    double shownAt_ = 0;
    std::deque<std::function<void()>> pending_;
};

}  // namespace game
