// The address opener hands the system's opener (a shell script on many desktops) only plain web
// and store addresses with a host, and reaps every opener it starts.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "tests/support/folder_test.h"

using md::isOpenableAddress;

TEST(AddressOpener, OpensPlainWebAndStoreAddressesWithAHost) {
    for (const char* a : {"https://missiondrive.example/privacy", "http://a.b", "https://host:8080/x?y=1",
                          "https://user@host/", "market://details?id=com.missiondrive.game",
                          "https://store.test/store/apps/dev?id=Maker&x=1", "https://x.test/a%20b#top"})
        EXPECT_TRUE(isOpenableAddress(a)) << a;
}

TEST(AddressOpener, RefusesWhatAShellOrAReaderCouldTakeForSomethingElse) {
    const std::string refused[] = {
        "https://a.test/\"x",
        "https://a.test/'x",
        "https://a.test/;rm",
        "https://a.test/`id`",
        "https://a.test/$(id)",
        "https://a.test/${HOME}",
        "https://a.test/x|y",
        "https://a.test/x>y",
        "https://a.test/x<y",
        "https://a.test/x&y",
        "https://a.test/?a=1&&b",
        "https://a.test/?&a",
        "https://a.test/x\\y",
        "https://a.test/\xe2\x80\xae" + std::string("gpj.exe"),  // U+202E right-to-left override
        "https://a.test/\xe2\x80\xa8x",                          // U+2028 line separator
        "https://a.test/ x",
        "https://a.test/\tx",
        "https://?q",
        "https://#f",
        "https://@",
        "https://:80",
        "https://host:port/",
        "https://.host/",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "/store/apps",
        "https://a.test/" + std::string(100000, 'a'),
    };
    for (const std::string& a : refused) EXPECT_FALSE(isOpenableAddress(a)) << a.substr(0, 60);
}

namespace {
class AddressOpenerProcess : public md::test::FolderTest {};
}  // namespace

// An opener that exits at once: the platform reaps it, so no zombie is left behind while the
// game runs on.
TEST_F(AddressOpenerProcess, EachStartedOpenerIsReaped) {
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    md::Log log;
    md::DesktopPlatform platform(log);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(platform.openAddress("https://a.test/" + std::to_string(i)));
    auto zombies = [] {
        int count = 0;
        DIR* proc = opendir("/proc");
        while (dirent* e = readdir(proc)) {
            std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
            std::string pid, name, state, parent;
            if (stat >> pid >> name >> state >> parent && state == "Z" && parent == std::to_string(getpid())) ++count;
        }
        closedir(proc);
        return count;
    };
    // The openers end at once; give the reaper a moment (no time is measured).
    for (int tries = 0; tries < 200 && zombies() > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(zombies(), 0);
    setenv("PATH", oldPath.c_str(), 1);
}
