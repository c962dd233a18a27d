#include "engine/scene/content_json.h"

#include <algorithm>
#include <vector>

namespace md {
namespace {

// "[3]", built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on `"[" + a temporary string`.
std::string indexSegment(size_t index) {
    std::string segment = "[";
    segment += std::to_string(index);
    segment += ']';
    return segment;
}

using json = nlohmann::json;

struct LineColumn {
    size_t line = 1;
    size_t column = 1;
};

LineColumn lineColumnOf(std::string_view text, size_t byte) {
    size_t at = std::min<size_t>(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    size_t lineStart = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return {line, column};
}

// The library's message without its "[json.exception...]" tag and "syntax error while ...:" lead.
std::string messageAfterColon(const std::string& what) {
    size_t colon = what.rfind(": ");
    if (colon != std::string::npos) return what.substr(colon + 2);
    size_t tag = what.find("] ");
    return what.front() == '[' && tag != std::string::npos ? what.substr(tag + 2) : what;
}

// Follows the JSON path while the parser reads, so that a problem the parser only reports with a
// byte offset (a number out of range) can also be named by its path.
class PathTracker : public nlohmann::json_sax<json> {
public:
    std::string path;  // where the failing value sits
    size_t position = 0;
    std::string message;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& k) override {
        frames_.back().key = k;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) override {
        position = at;
        message = messageAfterColon(e.what());
        path = pathTo(pendingSegment());
        return false;
    }

private:
    struct Frame {
        bool array = false;
        size_t index = 0;
        std::string key;
        std::string segment;  // how this container is reached from its parent
    };

    std::string pendingSegment() const {
        if (frames_.empty()) return {};
        const Frame& top = frames_.back();
        return top.array ? indexSegment(top.index) : top.key;
    }
    std::string pathTo(const std::string& last) const {
        std::string out;
        auto add = [&](const std::string& segment) {
            if (segment.empty()) return;
            if (!out.empty() && segment.front() != '[') out += '.';
            out += segment;
        };
        for (size_t i = 1; i < frames_.size(); ++i) add(frames_[i].segment);
        add(last);
        return out;
    }
    bool value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool open(bool array) {
        Frame f;
        f.array = array;
        f.segment = pendingSegment();
        frames_.push_back(std::move(f));
        return true;
    }
    bool close() {
        frames_.pop_back();
        return value();
    }

    std::vector<Frame> frames_;
};

std::string segmentPath(const std::vector<std::string>& segments) {
    // The middle of a very deep path says nothing a designer needs; its ends say where to look.
    constexpr size_t kShown = 6;
    std::string out;
    auto add = [&](const std::string& segment) {
        if (!out.empty() && segment.front() != '[') out += '.';
        out += segment;
    };
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments.size() > 2 * kShown && i == kShown) {
            out += "...(" + std::to_string(segments.size() - 2 * kShown) + " levels)...";
            i = segments.size() - kShown;
        }
        add(segments[i]);
    }
    return out;
}

// The path of the first place nested deeper than the limit; empty when there is none. A walk
// with its own stack: recursion is what a too deep file would break.
std::string tooDeepAt(const json& root) {
    struct Step {
        const json* node;
        std::string segment;
        size_t depth;
    };
    std::vector<Step> pending{{&root, "", 1}};
    std::vector<std::string> path;  // segments of the node being visited
    while (!pending.empty()) {
        Step step = std::move(pending.back());
        pending.pop_back();
        path.resize(step.depth - 1);
        if (step.depth > 1) path.push_back(step.segment);
        if (step.depth > static_cast<size_t>(kMaxJsonNesting)) return segmentPath(path);
        const json& n = *step.node;
        if (n.is_object()) {
            for (auto it = n.begin(); it != n.end(); ++it)
                if (it->is_structured()) pending.push_back({&*it, it.key(), step.depth + 1});
        } else if (n.is_array()) {
            for (size_t i = n.size(); i-- > 0;)
                if (n[i].is_structured()) pending.push_back({&n[i], indexSegment(i), step.depth + 1});
        }
    }
    return {};
}

}  // namespace

json parseContentJson(std::string_view text, std::string& problem) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        LineColumn at = lineColumnOf(text, e.byte);
        problem = "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                  ": malformed JSON: " + messageAfterColon(e.what());
        return nullptr;
    } catch (const json::exception&) {
        // Out of range numbers: read again to name the place.
        PathTracker tracker;
        json::sax_parse(text, &tracker);
        LineColumn at = lineColumnOf(text, tracker.position);
        problem = "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                  (tracker.path.empty() ? std::string() : " (" + tracker.path + ")") + ": " +
                  (tracker.message.empty() ? "a value cannot be read" : tracker.message) +
                  "; numbers must be within +-1.7e308";
        return nullptr;
    }
    if (std::string at = tooDeepAt(j); !at.empty()) {
        problem = at + ": nested more than " + std::to_string(kMaxJsonNesting) + " levels deep";
        return nullptr;
    }
    return j;
}

bool usableFileName(const std::string& name, std::string& problem) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        problem = "\"" + name + "\" cannot name a file";
        return false;
    }
    if (name.size() > kMaxNameLength) {
        problem = "the name \"" + name.substr(0, 24) + "...\" is " + std::to_string(name.size()) +
                  " characters long; names are at most " + std::to_string(kMaxNameLength);
        return false;
    }
    return true;
}

}  // namespace md
