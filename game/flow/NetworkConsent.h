#pragma once

namespace game {

// Whether the player lets the game use the network. Granted is saved for good ("InternetGranted");
// "not now" lasts for this run only, so the question comes back at the next launch.
class NetworkConsent {
public:
    static bool Granted();
    static void Grant();
    static void DeclineForNow() { declinedThisRun_ = true; }
    static bool DeclinedThisRun() { return declinedThisRun_; }
    // The network may be used: consent is stored and not declined since.
    static bool Allowed() { return Granted() && !declinedThisRun_; }
    static void Reset() { declinedThisRun_ = false; }

private:
    static inline bool declinedThisRun_ = false;
};

}  // namespace game
