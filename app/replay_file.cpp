/*
 * Writes a replay's header and reads a whole replay back. parseReplay takes lines as header until
 * one starts with a number; from there on the text goes untouched to parseTimeline. Header lines
 * may come in any order, and the first bad one ends the reading with its file and line number. The
 * required lines and the version are checked before the timeline is parsed, so a replay from
 * another version is refused for that reason and not for some event it contains.
 */
#include "app/replay_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {
namespace {

// Header lines start with a word and timeline lines with a time, so one character decides; ".5"
// counts as a time. The cast is needed because isdigit is undefined for negative char values.
bool startsTimeline(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && (std::isdigit(static_cast<unsigned char>(line[first])) || line[first] == '.');
}

template <class T>
bool parseWhole(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parseReal(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// One header line into `h`; what is wrong with it, or "".
std::string parseHeaderLine(const std::string& line, ReplayHeader& h, bool& sawFormat) {
    // The caller has skipped blank lines, so there is a first word. Splitting on whitespace also
    // drops the carriage return of a Windows line ending.
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::vector<std::string> rest;
    for (std::string w; in >> w;) rest.push_back(w);
    auto count = [&](size_t n) { return rest.size() == n; };
    // The conditions below do the parsing themselves, storing into h as they go. A known word with
    // a wrong count or a bad number therefore falls through to the last branch: "level Level-1 -1"
    // is reported as an unknown header line.
    if (word == "replay") {
        if (!count(1) || rest[0] != "1") return "this replay format is not one this game reads";
        sawFormat = true;
    } else if (word == "version" && count(1)) {
        h.version = rest[0];
    } else if (word == "level" && count(2) && parseWhole(rest[1], h.buildIndex) && h.buildIndex >= 0) {
        h.level = rest[0];
    } else if (word == "seed" && count(1) && parseWhole(rest[0], h.seed)) {
    } else if (word == "clock" && count(4)) {
        double scale = 0;
        if (!parseReal(rest[0], h.clock.time) || !parseReal(rest[1], h.clock.unscaledTime) ||
            !parseReal(rest[2], h.clock.fixedAccumulator) || !parseReal(rest[3], scale) || scale < 0)
            return "expected \"clock TIME UNSCALED REMAINDER SCALE\"";
        h.clock.timeScale = static_cast<float>(scale);
    } else if (word == "setting" && count(2)) {
        h.settings.emplace_back(rest[0], rest[1]);
    } else {
        return "unknown header line \"" + line + "\"";
    }
    return {};
}

}  // namespace

std::string exactNumber(double v) {
    std::array<char, 32> buffer{};
    // Without a format or precision, to_chars gives the shortest text that restores the double:
    // 40.5 becomes "40.5". The longest such text is 24 characters, so the buffer is large enough.
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::to_string(v);
}

std::string replayHeaderText(const ReplayHeader& h, const std::string& recorded) {
    std::ostringstream out;
    out << "# missiondrive replay of " << h.level << ", recorded " << recorded << "\n"
        << "replay 1\n"
        << "version " << h.version << "\n"
        << "level " << h.level << " " << h.buildIndex << "\n"
        << "seed " << h.seed << "\n"
        << "clock " << exactNumber(h.clock.time) << " " << exactNumber(h.clock.unscaledTime) << " "
        << exactNumber(h.clock.fixedAccumulator) << " " << exactNumber(h.clock.timeScale) << "\n";
    for (auto& [key, value] : h.settings) out << "setting " << key << " " << value << "\n";
    return out.str();
}

Replay parseReplay(const std::string& text, const std::string& fileName, const std::string& runningVersion) {
    Replay r;
    std::istringstream lines(text);
    std::string body;  // the timeline, with the header's lines left blank so line numbers hold
    std::string line;
    int number = 0;
    bool inHeader = true, sawFormat = false;
    while (std::getline(lines, line)) {
        ++number;
        std::string content = line.substr(0, line.find('#'));
        // This switches once and never back: a header word after the first timed line is left for
        // parseTimeline to judge.
        if (inHeader && startsTimeline(content)) inHeader = false;
        if (!inHeader) {
            body += line + "\n";
            continue;
        }
        body += "\n";
        if (content.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string problem = parseHeaderLine(content, r.header, sawFormat);
        if (!problem.empty()) {
            r.error = fileName + ":" + std::to_string(number) + ": " + problem;
            return r;
        }
    }
    // Seed, clock and settings are not required; without their lines they keep the defaults of
    // ReplayHeader.
    if (!sawFormat || r.header.version.empty() || r.header.level.empty()) {
        r.error = fileName + ": not a replay (it needs the lines \"replay 1\", \"version\" and \"level\")";
        return r;
    }
    if (r.header.version != runningVersion) {
        r.error = fileName + ": recorded by missiondrive " + r.header.version + "; this is missiondrive " +
                  runningVersion + ", which would not drive the same way, so it does not replay it";
        return r;
    }
    r.timeline = parseTimeline(body, fileName);
    r.error = r.timeline.error;
    return r;
}

Replay readReplay(const std::string& path, const std::string& runningVersion) {
    std::ifstream in(path);
    if (!in) {
        Replay r;
        r.error = path + ": cannot read the replay";
        return r;
    }
    std::stringstream text;
    // An empty file leaves text empty, and parseReplay then refuses it as not a replay.
    text << in.rdbuf();
    return parseReplay(text.str(), path, runningVersion);
}

}  // namespace app
