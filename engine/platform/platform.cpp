#include "engine/platform/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "engine/log/log.h"

extern char** environ;

namespace md {

void Platform::requestResolution(int width, int height, bool fullScreen) {
    requestedWidth_ = width;
    requestedHeight_ = height;
    fullScreen_ = fullScreen;
}

bool isOpenableAddress(std::string_view a) {
    for (char c : a)
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
    auto startsWith = [&](std::string_view p) {
        if (a.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != p[i]) return false;
        return true;
    };
    if (startsWith("https://")) return a.size() > 8 && a[8] != '/';
    if (startsWith("http://")) return a.size() > 7 && a[7] != '/';
    if (startsWith("market://")) return a.size() > 9;
    return false;
}

bool Platform::openAddress(std::string_view address) {
    std::string a(address);
    if (!isOpenableAddress(a)) {
        log_.warning("refused to open \"" + a + "\": only http, https and market addresses are opened");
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
    // Reap it later is not needed for a one-off opener; wait without blocking the game for long.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

}  // namespace md
