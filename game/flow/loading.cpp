#include "game/flow/loading.h"

#include "engine/ui/image.h"
#include "game/flow/black_fade.h"

namespace game {
namespace {

constexpr float kFadeSeconds = 2;
// The page change comes half a second after the screen went fully black.
constexpr float kBlackHoldSeconds = 2.5f;

}  // namespace

void Loading::onEnable() { startRoutine("_Loading", _Loading()); }

md::Routine Loading::_Loading() {
    // The pages are not reset here: a second run starts on whichever page the scene shows.
    co_await md::seconds(5);
    FadeToBlack();
    co_await md::seconds(kBlackHoldSeconds);
    Disclaimer->setActive(false);
    AccountLogo->setActive(true);
    co_await md::seconds(7);
    FadeToBlack();
    co_await md::seconds(kBlackHoldSeconds);
    gameObject().setActive(false);
}

void Loading::FadeToBlack() {
    fadeBlack(*FadeScreen, 0, 1, kFadeSeconds);
    invoke("FadeFromBlack", kBlackHoldSeconds);
}

void Loading::FadeFromBlack() { fadeBlack(*FadeScreen, 1, 0, kFadeSeconds); }

void Loading::reflect(md::Reflector<Loading>& r) {
    r.field<&Loading::Disclaimer>("Disclaimer")
        .required()
        .field<&Loading::AccountLogo>("AccountLogo")
        .required()
        .field<&Loading::FadeScreen>("FadeScreen")
        .required()
        .op<&Loading::FadeToBlack>("FadeToBlack")
        .op<&Loading::FadeFromBlack>("FadeFromBlack");
}

}  // namespace game
