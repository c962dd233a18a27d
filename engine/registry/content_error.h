#pragma once
// A mistake in content or input, as a value: the file, the place in it and what is wrong. Every
// reader collects these rather than stopping, so one run reports every mistake of a file.
#include <string>

namespace md {

struct ContentError {
    std::string file;
    std::string path;  // JSON path, e.g. objects[3].components[1].tagsToDetect
    std::string message;
    std::string toString() const {
        std::string s = file;
        if (!path.empty()) s += ": " + path;
        return s + ": " + message;
    }
};

}  // namespace md
