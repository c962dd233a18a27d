#pragma once
// One ad of a simulated network: it loads for a set time of frame time, then is ready until it is
// shown; a show lasts a set time and then closes. Nothing is drawn and nothing goes over the
// network; the stand-in only keeps the timing and the events a real network client gives, so the
// game's ad code can be run and tested headless and give the same result in every run.
#include <functional>
#include <string>

namespace pkg {

// How a simulated network behaves; tests change it to inject failures.
struct AdSimulation {
    float loadSeconds = 1.0f;  // frame time from a load request to the ad being ready
    float showSeconds = 2.0f;  // frame time from a show to the ad closing
    bool failLoads = false;    // every load fails
    int failNextLoads = 0;     // this many of the next loads fail
    std::string failMessage = "No fill";

    // Whether the load that completes now fails; counts down `failNextLoads`.
    bool takeLoadFailure();
};

class SimulatedAd {
public:
    enum class State { Empty, Loading, Ready, Showing };
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const std::string&)> failedToLoad;
        std::function<void()> opened;
        std::function<void()> closed;
    };

    explicit SimulatedAd(AdSimulation& simulation) : simulation_(simulation) {}

    // Starts loading afresh; an ad that is showing finishes its show first and is then empty.
    void load();
    // Shows a ready ad; false (and nothing happens) when it is not ready.
    bool show();
    bool ready() const { return state_ == State::Ready; }
    State state() const { return state_; }
    int loadRequests() const { return loadRequests_; }

    // Advances the ad's clock; its events fire from here, on the caller's thread.
    void step(float seconds);

    Listener listener;

private:
    void finishLoad();

    AdSimulation& simulation_;
    State state_ = State::Empty;
    float remaining_ = 0;
    bool reloadAfterShow_ = false;
    int loadRequests_ = 0;
};

}  // namespace pkg
