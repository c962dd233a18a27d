// The layers of docs/architecture.md, held by the includes of every source file: the engine knows no
// package or game class, the packages no game class, the game no renderer or platform library, and
// inside game/ each subsystem uses only those below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& sourceRoot() {
    static const fs::path root = fs::path(MD_SOURCE_CONTENT).parent_path();
    return root;
}

// Paths (from the repository root, with '/') of every .h and .cpp below `folder`.
std::vector<std::string> sourcesUnder(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / folder)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            out.push_back(fs::relative(entry.path(), sourceRoot()).generic_string());
    }
    return out;
}

struct Include {
    std::string target;  // as written between the quotes or angle brackets
    int line;
};

std::vector<Include> includesOf(const std::string& file) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(sourceRoot() / file);
    std::string text;
    std::smatch m;
    for (int n = 1; std::getline(in, text); ++n)
        if (std::regex_search(text, m, include)) out.push_back({m[1].str(), n});
    return out;
}

struct Direction {
    const char* from;       // folder whose sources are checked
    const char* forbidden;  // regex over the included path
    const char* why;
};

// clang-format off
const Direction kDirections[] = {
    {"engine",   R"(^(game|packages|app)/)", "the engine knows no package, game or runner code"},
    {"packages", R"(^(game|app)/)",          "the packages stand on the engine alone"},
    {"game",     R"(^(app|engine/render/|engine/physics/bullet/|SDL|GL/|EGL/|AL/|bullet/|btBullet|BulletDynamics/|BulletCollision/|LinearMath/))",
                 "the game sees the engine's own types, never the renderer or a platform library"},
    {"packages", R"(^(engine/render/|engine/physics/bullet/|SDL|GL/|EGL/|AL/|bullet/|btBullet|BulletDynamics/|BulletCollision/|LinearMath/))",
                 "the packages see the engine's own types, never the renderer or a platform library"},
};
// clang-format on

TEST(IncludeDirections, EachLayerIncludesOnlyWhatStandsBelowIt) {
    for (const Direction& d : kDirections) {
        const std::regex forbidden(d.forbidden);
        std::vector<std::string> files = sourcesUnder(d.from);
        EXPECT_FALSE(files.empty()) << d.from;
        for (const std::string& file : files)
            for (const Include& inc : includesOf(file))
                EXPECT_FALSE(std::regex_search(inc.target, forbidden))
                    << file << ":" << inc.line << " includes " << inc.target << ": " << d.why;
    }
}

// Inside game/, bottom first: a subsystem may include its own files and those of the subsystems
// before it. game/register_game.* stands above them all.
const char* const kGameOrder[] = {"common", "ads", "level", "flow", "mission", "controls", "story"};

int gameRank(const std::string& path) {
    for (int i = 0; i < static_cast<int>(std::size(kGameOrder)); ++i)
        if (path.starts_with(std::string("game/") + kGameOrder[i] + "/")) return i;
    return -1;
}

TEST(IncludeDirections, GameSubsystemsIncludeOnlyThoseBelowThem) {
    for (const std::string& file : sourcesUnder("game")) {
        int rank = gameRank(file);
        if (rank < 0) continue;  // the registration at the top of game/
        for (const Include& inc : includesOf(file)) {
            if (!inc.target.starts_with("game/")) continue;
            int target = gameRank(inc.target);
            EXPECT_TRUE(target >= 0 && target <= rank)
                << file << ":" << inc.line << " includes " << inc.target << ": game/" << kGameOrder[rank]
                << " may use only game/" << kGameOrder[0] << " .. game/" << kGameOrder[rank];
        }
    }
}

TEST(IncludeDirections, EveryGameFolderHasARank) {
    for (const auto& entry : fs::directory_iterator(sourceRoot() / "game")) {
        if (!entry.is_directory()) continue;
        const std::string folder = "game/" + entry.path().filename().string();
        EXPECT_GE(gameRank(folder + "/"), 0)
            << folder << " has no place in the order of subsystems (docs/architecture.md)";
    }
}

}  // namespace
