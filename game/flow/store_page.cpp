/*
 * Reads the store's base address and the game's identifier from the project, checks them and opens
 * the store's details page. fromProject does the reading for both the running game and the content
 * checker, so the two agree on what is wrong. It does not fail on bad input but leaves a field
 * empty and fills the matching problem text, which the game logs and checkSection splits into
 * place and message.
 */
#include "game/flow/store_page.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/registry/enum_traits.h"
#include "engine/scene/content_library.h"

namespace game {
namespace {

// Starts with a slash, which is why storeDetailsAddress strips those at the end of the base.
constexpr std::string_view kDetailsPath = "/store/apps/details?id=";

// The string at links.<key>, or a problem naming that place.
std::string readLink(const nlohmann::json& links, const char* key, std::string& problem) {
    auto it = links.find(key);
    // An empty string is treated like a missing key.
    if (it != links.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    // checkSection cuts this text at its first two ": " separators, so the form file, place,
    // message must stay.
    problem = std::string("build.json: links.") + key + ": expected a non-empty string";
    return {};
}

}  // namespace

StoreLinks StoreLinks::fromProject(const nlohmann::json& project) {
    StoreLinks out;
    auto links = project.is_object() ? project.find("links") : project.end();
    if (!project.is_object() || links == project.end() || !links->is_object()) {
        // Neither value can be read without the object, so both problems get the same text.
        out.storeProblem = out.applicationIdProblem =
            "build.json: links: expected an object with \"store\" and \"applicationId\"";
        return out;
    }
    out.store = readLink(*links, "store", out.storeProblem);
    out.applicationId = readLink(*links, "applicationId", out.applicationIdProblem);
    return out;
}

std::vector<md::ContentError> StoreLinks::checkSection(const nlohmann::json& links) {
    const std::vector<std::string> keys = {"store", "applicationId"};
    // Without the object the game only warns when a store page is asked for (a test project).
    if (links.is_null()) return {};
    // Returns here because the key checks below need an object.
    if (!links.is_object()) return {{"", "links", "expected an object with \"store\" and \"applicationId\""}};
    std::vector<md::ContentError> out;
    for (auto& [key, value] : links.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            out.push_back({"", "links." + key, md::unknownNameMessage("key", key, keys)});
    // Wraps the section in a project again so that fromProject can read it and both give the same
    // messages.
    StoreLinks read = fromProject(nlohmann::json{{"links", links}});
    for (const std::string* problem : {&read.storeProblem, &read.applicationIdProblem}) {
        if (problem->empty()) continue;
        // "build.json: links.store: ..." into its place and its message.
        const std::string text = problem->substr(problem->find(": ") + 2);
        // "build.json: links.store: expected a non-empty string" has lost its file name above; the
        // cut here gives the place "links.store" and the rest as the message.
        const size_t colon = text.find(": ");
        out.push_back({"", text.substr(0, colon), text.substr(colon + 2)});
    }
    // The whole address is tested only when both parts are good, so one missing value is not
    // reported a second time as a refused page.
    if (read.storeProblem.empty() && read.applicationIdProblem.empty()) {
        const std::string page = storeDetailsAddress(read, read.applicationId);
        if (!md::isOpenableAddress(page))
            out.push_back({"", "links.store",
                           "the platform's opener refuses the store page \"" + page +
                               "\" (only http://, https:// with a host, or market://, without spaces)"});
    }
    return out;
}

StoreLinks StoreLinks::of(md::Engine& engine) {
    // Without loaded content a null project is read, which fills both problems.
    return fromProject(engine.content() ? engine.content()->project() : nlohmann::json());
}

std::string encodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so that a byte above 127 still gives an index of 0 to 15 after the shift.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a slash is 0x2F, so 2 and 15 give "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// All slashes at the end of the base are dropped, so the address has just one before the path.
std::string storeDetailsAddress(const StoreLinks& links, std::string_view applicationId) {
    std::string base = links.store;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + std::string(kDetailsPath) + encodeQueryValue(applicationId);
}

void openStorePage(md::Engine& engine, std::string_view applicationId) {
    StoreLinks links = StoreLinks::of(engine);
    // Only warns; the opener is still asked, with an address that then lacks its base.
    if (!links.storeProblem.empty()) engine.log().warning(links.storeProblem);
    // The platform's opener refuses what is not an http, https or store address.
    engine.platform().openAddress(storeDetailsAddress(links, applicationId));
}

void openGameStorePage(md::Engine& engine) {
    StoreLinks links = StoreLinks::of(engine);
    if (!links.applicationIdProblem.empty()) engine.log().warning(links.applicationIdProblem);
    // The identifier is passed as a view into the local links, which outlive the call.
    openStorePage(engine, links.applicationId);
}

}  // namespace game
