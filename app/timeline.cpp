#include "app/timeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {
namespace {

bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

std::string parseLine(const std::string& text, TimelineEvent& e) {
    std::istringstream in(text);
    if (!readNumber(in, e.time) || e.time < 0) return "expected a time in seconds from 0 at the start of the line";
    std::string kind;
    if (!(in >> kind)) return "expected an event after the time";
    using Kind = TimelineEvent::Kind;
    if (kind == "key") {
        std::string direction, name;
        if (!(in >> direction) || (direction != "down" && direction != "up"))
            return "expected \"key down NAME\" or \"key up NAME\"";
        if (!(in >> name)) return "expected a key name after \"key " + direction + "\"";
        auto key = md::keyFromName(name);
        if (!key || *key == md::Key::None) return "unknown key \"" + name + "\"";
        e.kind = direction == "down" ? Kind::KeyDown : Kind::KeyUp;
        e.key = *key;
    } else if (kind == "click" || kind == "press" || kind == "release") {
        if (!(in >> e.element)) return "expected the name or path of a UI element after \"" + kind + "\"";
        e.kind = kind == "click" ? Kind::Click : kind == "press" ? Kind::Press : Kind::Release;
    } else if (kind == "tilt") {
        double x, y, z;
        // A device's sensor reads a few g at most; far larger values would only reach the physics
        // as infinities.
        auto inRange = [](double g) { return std::abs(g) <= 16; };
        if (!readNumber(in, x) || !readNumber(in, y) || !readNumber(in, z) || !inRange(x) || !inRange(y) || !inRange(z))
            return "expected \"tilt X Y Z\" in g, each between -16 and 16";
        e.kind = Kind::Tilt;
        e.tilt = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    } else if (kind == "screenshot") {
        if (!(in >> e.element)) return "expected a file name after \"screenshot\"";
        e.kind = Kind::Screenshot;
    } else if (kind == "quit") {
        e.kind = Kind::Quit;
    } else if (kind == "focus") {
        std::string what;
        if (!(in >> what) || (what != "lost" && what != "gained")) return "expected \"focus lost\" or \"focus gained\"";
        e.kind = what == "lost" ? Kind::FocusLost : Kind::FocusGained;
    } else {
        return "unknown event \"" + kind + "\" (key, click, press, release, tilt, screenshot, focus, quit)";
    }
    std::string extra;
    if (in >> extra) return "unexpected \"" + extra + "\" at the end of the line";
    return {};
}

}  // namespace

Timeline parseTimeline(const std::string& text, const std::string& fileName) {
    Timeline t;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        TimelineEvent e;
        e.line = number;
        std::string problem = parseLine(line, e);
        if (!problem.empty()) {
            t.error = fileName + ":" + std::to_string(number) + ": " + problem;
            t.events.clear();
            return t;
        }
        t.events.push_back(e);
    }
    std::stable_sort(t.events.begin(), t.events.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.time < b.time; });
    return t;
}

Timeline readTimeline(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Timeline t;
        t.error = path + ": cannot read the input timeline";
        return t;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseTimeline(text.str(), path);
}

}  // namespace app
