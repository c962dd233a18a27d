// The game's code stays on its side of the engine: its objects define and use no SDL, OpenGL,
// Bullet or OpenAL symbol and nothing of the desktop renderer. The symbols are read from the built
// libraries with `nm`, so code that reaches a platform library through some other header is caught
// too (the include directions themselves are held by tests/include_directions_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Finding {
    std::string object;
    std::string line;
};

const std::map<std::string, std::regex>& forbiddenSymbols() {
    static const std::map<std::string, std::regex> patterns = {
        {"SDL", std::regex(R"(\bSDL_[A-Za-z])")},
        {"OpenGL", std::regex(R"(\b(gl|egl|glX|glew)[A-Z][A-Za-z0-9]*\b)")},
        {"Bullet", std::regex(R"(\bbt[A-Z][A-Za-z0-9_]*)")},
        {"OpenAL", std::regex(R"(\b(al|alc)[A-Z][A-Za-z0-9]*\b)")},
        {"renderer",
         std::regex(R"(\bmd::(GlApi|Display|Renderer|WindowEvents|WindowPlatform|TextureStore|MeshPass|UiPass)\b)")}};
    return patterns;
}

// Every symbol line of the archive's objects that names one of the kind's symbols; empty with
// `ok` false when nm cannot read the archive.
std::vector<Finding> symbolsOf(const std::string& library, const std::regex& pattern, bool& ok) {
    std::vector<Finding> found;
    FILE* pipe = popen(("nm -C '" + library + "' 2>/dev/null").c_str(), "r");
    ok = pipe != nullptr;
    if (!pipe) return found;
    std::string object, line;
    char buffer[4096];
    int lines = 0;
    while (fgets(buffer, sizeof buffer, pipe)) {
        line = buffer;
        ++lines;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.size() > 3 && line.ends_with(".o:")) object = line.substr(0, line.size() - 1);
        else if (std::regex_search(line, pattern)) found.push_back({object, line});
    }
    ok = pclose(pipe) == 0 && lines > 0;
    return found;
}

std::string describe(const std::vector<Finding>& findings) {
    std::string out;
    for (size_t i = 0; i < findings.size() && i < 10; ++i) out += "\n  " + findings[i].object + ": " + findings[i].line;
    return out;
}

TEST(Boundary, TheGameAndThePackagesLinkNoSdlOpenGlBulletOrOpenAlSymbol) {
    std::vector<std::string> libraries = {MD_GAME_LIBRARY};
#ifdef MD_PACKAGES_LIBRARY
    libraries.push_back(MD_PACKAGES_LIBRARY);
#endif
    for (const std::string& library : libraries)
        for (const auto& [kind, pattern] : forbiddenSymbols()) {
            bool ok = false;
            auto found = symbolsOf(library, pattern, ok);
            if (!ok) GTEST_SKIP() << "nm cannot read " << library;
            EXPECT_TRUE(found.empty()) << fs::path(library).filename() << " uses " << kind << ":" << describe(found);
        }
}

TEST(Boundary, TheSymbolCheckFindsThePlatformWhereItBelongs) {
    struct Case {
        const char* library;
        const char* kind;
    };
    const Case cases[] = {{MD_RENDER_LIBRARY, "SDL"},
                          {MD_RENDER_LIBRARY, "renderer"},
                          {MD_ENGINE_LIBRARY, "Bullet"},
                          {MD_ENGINE_LIBRARY, "OpenAL"}};
    for (const Case& c : cases) {
        bool ok = false;
        auto found = symbolsOf(c.library, forbiddenSymbols().at(c.kind), ok);
        if (!ok) GTEST_SKIP() << "nm cannot read " << c.library;
        EXPECT_FALSE(found.empty()) << c.kind << " in " << c.library;
    }
}

TEST(Boundary, OnlyTheEnginesAudioCodeIncludesTheSoundLibrary) {
    const fs::path root = fs::path(MD_SOURCE_CONTENT).parent_path();
    const std::regex include(R"(^\s*#\s*include\s*[<"]AL/)");
    int including = 0;
    for (const char* folder : {"engine", "packages", "game", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::string line;
            const std::string file = fs::relative(entry.path(), root).string();
            while (std::getline(in, line))
                if (std::regex_search(line, include)) {
                    ++including;
                    EXPECT_TRUE(file.starts_with("engine/audio/") && entry.path().extension() == ".cpp") << file;
                }
        }
    EXPECT_GT(including, 0) << "the mixer includes the sound library's headers";
}

}  // namespace
