#pragma once
// One ad of a simulated network: it loads for a set time of frame time, then is ready until it is
// shown; a show lasts a set time and then closes by itself, and the player may close it sooner
// once its countdown has run out. Nothing goes over the network; the stand-in keeps the timing
// and the events a real network client gives, so the game's ad code can be run and tested
// headless and give the same result in every run. Whether a load is filled is the network's
// setting: always, never, or by a chance drawn from the network's own seeded random source.
#include <functional>
#include <string>

#include "engine/math/random.h"

namespace pkg {

enum class AdFill { Always, Never, Chance };

// How a simulated network behaves. Designers set it per network (AdNetworkSettings); tests
// change it to reach every fall-back path on purpose.
struct AdSimulation {
    AdFill fill = AdFill::Always;
    float fillChance = 1.0f;     // with `AdFill::Chance`: the share of loads that are filled, 0..1
    int seed = 1;                // of the draws for `AdFill::Chance`
    float loadSeconds = 1.0f;    // frame time from a load request to the ad being ready
    float showSeconds = 2.0f;    // frame time from a show to the ad closing by itself
    float closableAfter = 1.0f;  // frame time from a show until the player may close it
    bool failLoads = false;      // every load fails
    int failNextLoads = 0;       // this many of the next loads fail
    bool loadsNeverFinish = false;
    std::string failMessage = "No fill";

    // Whether the load that completes now fails; counts down `failNextLoads`.
    bool takeLoadFailure();

private:
    md::Random draws_{1};
    int drawsSeed_ = -1;
};

class SimulatedAd {
public:
    enum class State { Empty, Loading, Ready, Showing };
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const std::string&)> failedToLoad;
        std::function<void()> opened;
        // `watchedToEnd`: the show ran its whole time; false when the player closed it sooner.
        std::function<void(bool watchedToEnd)> closed;
    };

    explicit SimulatedAd(AdSimulation& simulation) : simulation_(simulation) {}

    // Starts loading afresh; an ad that is showing finishes its show first and is then empty.
    void load();
    // Shows a ready ad for `placement` (a label the game gives); false (and nothing happens) when
    // it is not ready.
    bool show(std::string placement = {});
    // The player closes the showing ad; false while its countdown runs or when nothing shows.
    bool close();
    bool ready() const { return state_ == State::Ready; }
    bool showing() const { return state_ == State::Showing; }
    State state() const { return state_; }
    int loadRequests() const { return loadRequests_; }
    const std::string& placement() const { return placement_; }
    // While showing: seconds until the show ends by itself, and until the player may close it.
    float secondsLeft() const { return showing() ? remaining_ : 0; }
    float secondsUntilClosable() const;

    // Advances the ad's clock; its events fire from here, on the caller's thread.
    void step(float seconds);

    Listener listener;

private:
    void finishLoad();
    void endShow(bool watchedToEnd);

    AdSimulation& simulation_;
    State state_ = State::Empty;
    float remaining_ = 0;
    float shownFor_ = 0;
    bool reloadAfterShow_ = false;
    int loadRequests_ = 0;
    std::string placement_;
};

}  // namespace pkg
