/*
 * Reads and writes the JSON form of a network's simulation and of the chaos switches, and hands a
 * scene's values to the engine's ad networks when the component wakes. A read first reports
 * unknown keys, then takes each known key that is present, then checks ranges. A range problem is
 * reported under its key, but the value stays as read, with no clamping.
 */
#include "packages/ads/ad_network_settings.h"

#include <string>
#include <vector>

namespace md {
namespace {

// Reports every key of `j` that is not in `keys`; false when `j` is not an object.
bool knownKeysOnly(const json& j, const std::vector<std::string>& keys, ReadContext& ctx) {
    if (!j.is_object()) {
        expectedError(ctx, "an object", j);
        return false;
    }
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const std::string& k : keys) known = known || key == k;
        if (!known) {
            ReadContext::Scope scope(ctx, key);
            ctx.error(unknownNameMessage("field", key, keys));
        }
    }
    // Unknown keys are reported but still give true, so one misspelt key does not stop the
    // correctly named keys beside it from being read.
    return true;
}

// Judges a value only when its key is in the JSON, so nothing is reported about a key the content
// did not write. With "showSeconds": -2 the error lands under showSeconds; 0 passes.
void atLeastZero(float v, const json& j, const char* key, ReadContext& ctx) {
    if (v >= 0 || !j.contains(key)) return;
    ReadContext::Scope scope(ctx, key);
    ctx.error("expected a number of seconds of 0 or more");
}

}  // namespace

void Codec<pkg::AdSimulation>::read(pkg::AdSimulation& v, const json& j, ReadContext& ctx) {
    if (!knownKeysOnly(j, {"fill", "fillChance", "seed", "loadSeconds", "showSeconds", "closableAfter"}, ctx)) return;
    md::readOptionalKey(v.fill, j, "fill", ctx);
    md::readOptionalKey(v.fillChance, j, "fillChance", ctx);
    md::readOptionalKey(v.seed, j, "seed", ctx);
    md::readOptionalKey(v.loadSeconds, j, "loadSeconds", ctx);
    md::readOptionalKey(v.showSeconds, j, "showSeconds", ctx);
    md::readOptionalKey(v.closableAfter, j, "closableAfter", ctx);
    // Both ends are allowed: 0 and 1 pass, 1.2 is reported. Unlike the checks on seconds, this one
    // also runs when the key is absent.
    if (v.fillChance < 0 || v.fillChance > 1) {
        ReadContext::Scope scope(ctx, "fillChance");
        ctx.error("expected a share from 0 to 1");
    }
    atLeastZero(v.loadSeconds, j, "loadSeconds", ctx);
    atLeastZero(v.showSeconds, j, "showSeconds", ctx);
    atLeastZero(v.closableAfter, j, "closableAfter", ctx);
}

// Writes the same keys that read accepts, so the output reads back without unknown-field errors; a
// new key has to be added to the key list, the reads and this list. The simulation's
// loadsNeverFinish is not a key here, because AdNetworks sets it from the chaos switches.
json Codec<pkg::AdSimulation>::write(const pkg::AdSimulation& v) {
    return {{"fill", Codec<pkg::AdFill>::write(v.fill)},
            {"fillChance", v.fillChance},
            {"seed", v.seed},
            {"loadSeconds", v.loadSeconds},
            {"showSeconds", v.showSeconds},
            {"closableAfter", v.closableAfter}};
}

void Codec<pkg::AdChaos>::read(pkg::AdChaos& v, const json& j, ReadContext& ctx) {
    if (!knownKeysOnly(
            j, {"duplicateCallbacks", "rewardAfterClose", "missingReward", "lateCallbacks", "loadsNeverFinish"}, ctx))
        return;
    md::readOptionalKey(v.duplicateCallbacks, j, "duplicateCallbacks", ctx);
    md::readOptionalKey(v.rewardAfterClose, j, "rewardAfterClose", ctx);
    md::readOptionalKey(v.missingReward, j, "missingReward", ctx);
    md::readOptionalKey(v.lateCallbacks, j, "lateCallbacks", ctx);
    md::readOptionalKey(v.loadsNeverFinish, j, "loadsNeverFinish", ctx);
    // The one chaos key with a range, as it is a number of seconds.
    atLeastZero(v.lateCallbacks, j, "lateCallbacks", ctx);
}

json Codec<pkg::AdChaos>::write(const pkg::AdChaos& v) {
    return {{"duplicateCallbacks", v.duplicateCallbacks},
            {"rewardAfterClose", v.rewardAfterClose},
            {"missingReward", v.missingReward},
            {"lateCallbacks", v.lateCallbacks},
            {"loadsNeverFinish", v.loadsNeverFinish}};
}

}  // namespace md

namespace pkg {

void AdNetworkSettings::awake() {
    // The first settings hold for the run, as the first ad manager does: a later copy of the
    // menu scene would otherwise start the seeded fills over.
    AdNetworks* networks = adNetworksOf(engine());
    // configure() makes configured() true, so when several copies wake, the first one wins.
    if (networks && !networks->configured()) {
        AdNetworksConfig config;
        config.admob = admob;
        config.zorvat = zorvat;
        config.applovin = applovin;
        config.chaos = chaos;
        networks->configure(config);
    }
}

void AdNetworkSettings::reflect(md::Reflector<AdNetworkSettings>& r) {
    r.field<&AdNetworkSettings::admob>("admob")
        .field<&AdNetworkSettings::zorvat>("zorvat")
        .field<&AdNetworkSettings::applovin>("applovin")
        .field<&AdNetworkSettings::chaos>("chaos");
}

}  // namespace pkg
