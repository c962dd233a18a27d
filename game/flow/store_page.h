#pragma once
// The game's page in the app store. The store's base address and the game's application
// identifier are content: the "links" object of build.json. The details page is the base address
// with the path /store/apps/details and the identifier as the value of the query key `id`.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/registry/read_context.h"

namespace md {
class Engine;
}

namespace game {

struct StoreLinks {
    std::string store;          // "links.store": the store's base address
    std::string applicationId;  // "links.applicationId": this game's identifier in the store
    // What is wrong with each of them, with its place in the project file; "" when nothing.
    std::string storeProblem;
    std::string applicationIdProblem;

    // Reads the "links" object of a project file (build.json).
    static StoreLinks fromProject(const nlohmann::json& project);
    // The running engine's project.
    static StoreLinks of(md::Engine& engine);
    // Every mistake in the "links" object, for the content checker: a key the game does not know,
    // a missing or empty value, a store page the platform's opener refuses. None when it is
    // absent (null): the game then warns when a store page is asked for.
    static std::vector<md::ContentError> checkSection(const nlohmann::json& links);
};

// `value` made safe as a URL query value: every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~)
// becomes %XX.
std::string encodeQueryValue(std::string_view value);

// The store's details page for `applicationId`, on the base address of `links`.
std::string storeDetailsAddress(const StoreLinks& links, std::string_view applicationId);

// Opens the details page of `applicationId` through the platform's address opener; a problem in
// the project's links is logged as a warning with its place, and the page is still asked for.
void openStorePage(md::Engine& engine, std::string_view applicationId);
// The same, for the game's own identifier from the project.
void openGameStorePage(md::Engine& engine);

}  // namespace game
