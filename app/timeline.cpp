/*
 * Turns the text of an input timeline into a sorted list of events, or into one message saying
 * which line is wrong. Text is taken line by line: comments are cut, blank lines skipped, and what
 * remains either opens a section or is read as a timed event, with the replay kinds handed to a
 * helper. The parsing helpers report trouble by returning a message, where an empty string means
 * success. The first message ends the parse and leaves no events, so a caller must look at the
 * error before using the result.
 */
#include "app/timeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {
namespace {

// The whole word must be a finite number: for "0.5s" stod uses 3 of 4 characters, so the word is
// refused. Words that are no number, or are out of a double's range, make stod throw, which also
// ends as false.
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

// An element's name or path: one word, or a name in double quotes for one with spaces.
bool readName(std::istringstream& in, std::string& out, std::string& problem) {
    in >> std::ws;
    // At the end of the line this fails with `problem` still empty, which leaves the wording of
    // the message to the caller.
    if (in.peek() != '"') return static_cast<bool>(in >> out);
    in.get();
    // getline stops at the closing quote without reaching the end of the stream, even when that
    // quote is the line's last character. Reaching the end therefore means the quote never came.
    if (!std::getline(in, out, '"') || in.eof()) {
        problem = "a name in double quotes needs its closing quote";
        return false;
    }
    if (out.empty()) problem = "expected a name between the double quotes";
    return problem.empty();
}

// Where a comment starts: the first '#' outside double quotes.
size_t commentStart(const std::string& line) {
    // In `1 click "Lap #2" # go` the first '#' is inside quotes and kept, and the second starts
    // the comment. After an unclosed quote no '#' counts, so the line reaches readName whole.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == '#' && !quoted) return i;
    }
    return std::string::npos;
}

bool readPoint(std::istringstream& in, TimelineEvent& e) {
    // A point on a black bar lies a little outside 0..1; far outside is a typo.
    auto near = [](double v) { return v >= -1 && v <= 2; };
    return readNumber(in, e.x) && readNumber(in, e.y) && near(e.x) && near(e.y);
}

// The events replays are written in: fingers and the mouse at fractions of the screen, held
// controller axes, frame times and the end of the recorded run.
std::string parseReplayEvent(const std::string& kind, std::istringstream& in, TimelineEvent& e) {
    using Kind = TimelineEvent::Kind;
    if (kind == "touch") {
        double id = 0;
        std::string phase;
        // The id must be a whole number from 0 to 1000000, which keeps the later cast to int
        // exact.
        if (!readNumber(in, id) || id != std::floor(id) || id < 0 || id > 1e6 || !(in >> phase))
            return "expected \"touch ID PHASE X Y\"";
        static const std::pair<const char*, md::TouchPhase> phases[] = {{"began", md::TouchPhase::Began},
                                                                        {"moved", md::TouchPhase::Moved},
                                                                        {"ended", md::TouchPhase::Ended},
                                                                        {"canceled", md::TouchPhase::Canceled}};
        auto it = std::find_if(std::begin(phases), std::end(phases), [&](auto& p) { return phase == p.first; });
        if (it == std::end(phases)) return "unknown touch phase \"" + phase + "\" (began, moved, ended, canceled)";
        if (!readPoint(in, e)) return "expected the touch's X Y as fractions of the screen";
        e.kind = Kind::Touch;
        e.id = static_cast<int>(id);
        e.phase = it->second;
    } else if (kind == "mouse") {
        std::string what;
        in >> what;
        if (what == "move") {
            if (!readPoint(in, e)) return "expected \"mouse move X Y\" as fractions of the screen";
            e.kind = Kind::MouseMove;
        } else if (what == "down" || what == "up") {
            double button = -1;
            if (!readNumber(in, button) || (button != 0 && button != 1 && button != 2))
                return "expected \"mouse " + what + " 0\", 1 or 2";
            e.kind = Kind::MouseButton;
            e.id = static_cast<int>(button);
            e.down = what == "down";
        } else {
            return "expected \"mouse move X Y\", \"mouse down N\" or \"mouse up N\"";
        }
    } else if (kind == "axis") {
        if (!(in >> e.axis) || !readNumber(in, e.value) || e.value < -1 || e.value > 1)
            return "expected \"axis NAME VALUE\" with a value from -1 to 1";
        e.kind = Kind::Axis;
    } else if (kind == "frame") {
        // Zero is refused as well as negative times, so a frame event always carries a positive
        // frame time.
        if (!readNumber(in, e.value) || !(e.value > 0) || e.value > 1)
            return "expected \"frame SECONDS\", above 0 and at most 1";
        e.kind = Kind::Frame;
    } else {
        // parseLine passes on only five kinds and four are handled above, so this is "end".
        e.kind = Kind::End;
    }
    return {};
}

// Fills `e` step by step, so after an error it may be half set; parseTimeline then drops it. The
// order is time, kind, the kind's own arguments, then a check that nothing follows.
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
        // A name that maps to Key::None counts as unknown too, so a key event always names a real
        // key.
        if (!key || *key == md::Key::None) return "unknown key \"" + name + "\"";
        e.kind = direction == "down" ? Kind::KeyDown : Kind::KeyUp;
        e.key = *key;
    } else if (kind == "click" || kind == "press" || kind == "release" || kind == "drag") {
        std::string problem;
        if (!readName(in, e.element, problem))
            return problem.empty() ? "expected the name or path of a UI element after \"" + kind + "\"" : problem;
        e.kind = kind == "click"     ? Kind::Click
                 : kind == "press"   ? Kind::Press
                 : kind == "release" ? Kind::Release
                                     : Kind::Drag;
        if (e.kind == Kind::Drag) {
            double dx, dy, seconds;
            // Far beyond the screen a finger cannot go; the limit also keeps the numbers finite.
            auto onScreen = [](double d) { return std::abs(d) <= 10000; };
            // The reads come before the range checks, and || stops at the first failure, so no
            // number is looked at before it has been read.
            if (!readNumber(in, dx) || !readNumber(in, dy) || !readNumber(in, seconds) || !onScreen(dx) ||
                !onScreen(dy) || seconds < 0 || seconds > 3600)
                return "expected \"drag NAME DX DY SECONDS\": the move in the 1280 x 720 reference space and its "
                       "duration, from 0 to 3600 s";
            e.drag = {static_cast<float>(dx), static_cast<float>(dy)};
            e.dragSeconds = seconds;
        }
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
        // The file name is a single word and quotes have no meaning here: a name with a space
        // would leave its second word to the check at the end of the line.
        if (!(in >> e.element)) return "expected a file name after \"screenshot\"";
        e.kind = Kind::Screenshot;
    } else if (kind == "quit") {
        e.kind = Kind::Quit;
    } else if (kind == "touch" || kind == "mouse" || kind == "axis" || kind == "frame" || kind == "end") {
        std::string problem = parseReplayEvent(kind, in, e);
        if (!problem.empty()) return problem;
    } else if (kind == "focus") {
        std::string what;
        if (!(in >> what) || (what != "lost" && what != "gained")) return "expected \"focus lost\" or \"focus gained\"";
        e.kind = what == "lost" ? Kind::FocusLost : Kind::FocusGained;
    } else {
        return "unknown event \"" + kind +
               "\" (key, click, press, release, drag, tilt, screenshot, focus, quit, touch, mouse, axis, frame, end)";
    }
    std::string extra;
    // Checked once for every kind, so "5 quit now" is an error instead of having its last word
    // ignored.
    if (in >> extra) return "unexpected \"" + extra + "\" at the end of the line";
    return {};
}

// "scene NAME [seed N]": the start of a section. Returns what is wrong, or "".
std::string parseSection(const std::string& text, TimelineSection& section) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    // The first word was already matched by startsSection and is dropped. The scene's name is one
    // word, without quotes.
    if (!(in >> section.scene)) return "expected \"scene NAME\" or \"scene NAME seed N\"";
    if (in >> word) {
        double seed = -1;
        // The upper limit keeps the cast to uint64_t in range. Without a seed the field stays
        // unset, which is different from seed 0.
        if (word != "seed" || !readNumber(in, seed) || seed < 0 || seed != std::floor(seed) || seed > 1e18)
            return "expected \"scene NAME seed N\" with a whole number N from 0";
        section.seed = static_cast<uint64_t>(seed);
    }
    // When no word followed the scene's name, the stream has already failed, so this read fails
    // too and the section is accepted.
    if (in >> word) return "unexpected \"" + word + "\" at the end of the line";
    return {};
}

// Needs a line with something other than blanks in it, because compare throws when given npos;
// parseTimeline skips blank lines first. A bare "scene" matches too, so that parseSection can say
// what it lacks, while "scenery" does not.
bool startsSection(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return line.compare(first, 6, "scene ") == 0 || line.compare(first, std::string::npos, "scene") == 0;
}

}  // namespace

Timeline parseTimeline(const std::string& text, const std::string& fileName) {
    Timeline t;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Cutting the comment before the blank test lets lines holding only a comment be skipped.
        // They are still counted, so line numbers in messages agree with the file.
        if (auto hash = commentStart(line); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        TimelineEvent e;
        e.line = number;
        // The list starts with the run's own section, so it is never empty here and the last index
        // is the section most recently opened.
        e.section = t.sections.size() - 1;
        std::string problem;
        if (startsSection(line)) {
            TimelineSection section;
            section.line = number;
            problem = parseSection(line, section);
            if (problem.empty()) {
                t.sections.push_back(section);
                continue;
            }
        } else {
            problem = parseLine(line, e);
        }
        if (!problem.empty()) {
            t.error = fileName + ":" + std::to_string(number) + ": " + problem;
            // Events and sections read before the error are thrown away, leaving the same state as
            // a new Timeline apart from the message.
            t.events.clear();
            t.sections = {TimelineSection{}};
            return t;
        }
        t.events.push_back(e);
    }
    // The section is compared first because times restart in each one: 0.5 in section 1 comes
    // after 9.0 in section 0. The stable sort keeps the file's order for equal times, so a key
    // down and key up both at 2.0 stay in the order written.
    std::stable_sort(t.events.begin(), t.events.end(), [](const TimelineEvent& a, const TimelineEvent& b) {
        return a.section != b.section ? a.section < b.section : a.time < b.time;
    });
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
    // An empty file gives empty text, which parses to a timeline with no events and no error.
    text << in.rdbuf();
    return parseTimeline(text.str(), path);
}

}  // namespace app
