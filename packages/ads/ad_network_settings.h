#pragma once
// Content's say over the simulated networks: per network whether loads are filled (always, never,
// or by a seeded chance), how long a load and a show take and when a show may be closed; and the
// chaos switches (all off by default) that make the networks misbehave on purpose. Placed beside
// the ad manager; it hands its values to the engine's networks when it wakes.
//   "admob": {"fill": "Chance", "fillChance": 0.5, "seed": 7, "loadSeconds": 1, "showSeconds": 5,
//             "closableAfter": 3}
//   "chaos": {"duplicateCallbacks": true, "lateCallbacks": 4}
#include "engine/core/behaviour.h"
#include "engine/registry/codec.h"
#include "engine/registry/registry.h"
#include "packages/ads/ad_networks.h"

namespace pkg {

class AdNetworkSettings : public md::Behaviour {
public:
    AdSimulation admob;
    AdSimulation zorvat;
    AdSimulation applovin;
    AdChaos chaos;

    void awake() override;

    static void reflect(md::Reflector<AdNetworkSettings>& r);
};

}  // namespace pkg

template <>
struct md::EnumTraits<pkg::AdFill> {
    static constexpr const char* typeName = "AdFill";
    static constexpr std::pair<const char*, pkg::AdFill> values[] = {
        {"Always", pkg::AdFill::Always}, {"Never", pkg::AdFill::Never}, {"Chance", pkg::AdFill::Chance}};
};

template <>
struct md::Codec<pkg::AdSimulation> {
    static std::string name() { return "ad network simulation"; }
    static void read(pkg::AdSimulation& v, const json& j, ReadContext& ctx);
    static json write(const pkg::AdSimulation& v);
};

template <>
struct md::Codec<pkg::AdChaos> {
    static std::string name() { return "ad network chaos"; }
    static void read(pkg::AdChaos& v, const json& j, ReadContext& ctx);
    static json write(const pkg::AdChaos& v);
};
