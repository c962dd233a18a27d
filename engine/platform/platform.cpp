#include "engine/platform/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

#include "engine/log/log.h"

extern char** environ;

namespace md {

void Platform::requestResolution(int width, int height, bool fullScreen) {
    requestedWidth_ = width;
    requestedHeight_ = height;
    fullScreen_ = fullScreen;
}

namespace {

// Longer than any store or web page address the game has; a 100,000-character one is a mistake
// or an attack on whatever handles it.
constexpr size_t kMaxAddressLength = 2048;

// The system's opener is a shell script on many desktops: characters a shell gives a meaning to
// never reach it, nor anything outside printable ASCII (which also keeps out the bidi controls
// and line separators that make an address read as another). An address needing them writes
// them percent-encoded.
// An '&' is kept only where a query needs it, between two "key=value" parameters.
bool hasRefusedCharacter(std::string_view a) {
    const size_t query = a.find('?');
    for (size_t i = 0; i < a.size(); ++i) {
        auto c = static_cast<unsigned char>(a[i]);
        if (c <= ' ' || c >= 0x7f) return true;
        if (std::string_view("\"'`;|<>\\").find(static_cast<char>(c)) != std::string_view::npos) return true;
        if (c == '$' && i + 1 < a.size() && (a[i + 1] == '(' || a[i + 1] == '{')) return true;
        if (c == '&') {
            bool separates = query != std::string_view::npos && i > query + 1 && i + 1 < a.size() &&
                             std::isalnum(static_cast<unsigned char>(a[i + 1])) && a[i - 1] != '&' && a[i - 1] != '?';
            if (!separates) return true;
        }
    }
    return false;
}

// The authority (after "scheme://", up to the first '/', '?' or '#') names a host: letters,
// digits, '-' and '.', after any "user@" and before any ":port" of digits.
bool hasHost(std::string_view rest) {
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        authority = authority.substr(0, colon);
    }
    if (authority.empty()) return false;
    for (char c : authority)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return authority.front() != '.' && authority.front() != '-';
}

}  // namespace

bool isOpenableAddress(std::string_view a) {
    if (a.size() > kMaxAddressLength || hasRefusedCharacter(a)) return false;
    auto startsWith = [&](std::string_view p) {
        if (a.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != p[i]) return false;
        return true;
    };
    for (std::string_view scheme : {"https://", "http://", "market://"})
        if (startsWith(scheme)) return hasHost(a.substr(scheme.size()));
    return false;
}

bool Platform::openAddress(std::string_view address) {
    std::string a(address);
    if (!isOpenableAddress(a)) {
        // Shown as far as it is harmless in a log line.
        std::string shown = a.substr(0, 120);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x7f) c = '?';
        log_.warning("refused to open \"" + shown + (a.size() > 120 ? "..." : "") +
                     "\": only http, https and market addresses are opened");
        return false;
    }
    opened_.push_back(a);
    return launch(a);
}

bool Platform::launch(const std::string& address) {
    log_.debug("open address " + address);
    return true;
}

bool DesktopPlatform::launch(const std::string& address) {
    // The address goes to the opener as one argument vector entry: no shell ever sees it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log_.warning("could not start xdg-open to open " + address);
        return false;
    }
    // Reaped when it ends, off the main loop: the opener may keep running while a browser starts,
    // and an unreaped one would stay a zombie until the game exits.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace md
