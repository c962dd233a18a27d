#pragma once
// The services of the machine the game runs on: the screen, the cursor, opening an address,
// quitting, the data folder and the platform code. The headless implementation records what it
// is asked; the desktop one acts.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/registry/enum_traits.h"

namespace md {

class Log;

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

// The orientations by name, as scene files write them (`screenRot`).
template <>
struct EnumTraits<ScreenOrientation> {
    static constexpr const char* typeName = "ScreenOrientation";
    static constexpr std::pair<const char*, ScreenOrientation> values[] = {
        {"Unknown", ScreenOrientation::Unknown},
        {"Portrait", ScreenOrientation::Portrait},
        {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
        {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
        {"LandscapeRight", ScreenOrientation::LandscapeRight},
        {"AutoRotation", ScreenOrientation::AutoRotation}};
};

// Platform codes the game asks for. The two desktop-editor codes make the game read the
// keyboard axes; every other code takes the device paths (on-screen controls, tilt).
namespace platform_code {
constexpr int kEditorMac = 0;
constexpr int kEditorWindows = 7;
constexpr int kDevice = 11;
}  // namespace platform_code

struct AutoRotation {
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeLeft = true;
    bool landscapeRight = true;
};

class Platform {
public:
    explicit Platform(Log& log) : log_(log) {}
    virtual ~Platform() = default;

    virtual void requestResolution(int width, int height, bool fullScreen);
    int requestedWidth() const { return requestedWidth_; }
    int requestedHeight() const { return requestedHeight_; }
    bool fullScreen() const { return fullScreen_; }
    virtual int screenWidth() const { return requestedWidth_; }
    virtual int screenHeight() const { return requestedHeight_; }

    void setOrientation(ScreenOrientation o) { orientation_ = o; }
    ScreenOrientation orientation() const { return orientation_; }
    void setAutoRotation(AutoRotation a) { autoRotation_ = a; }
    AutoRotation autoRotation() const { return autoRotation_; }

    virtual void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

    // Opens an http, https or store-page (market:) address in the system's handler. Anything
    // else is refused with a warning. Returns whether it was handed on.
    bool openAddress(std::string_view address);
    const std::vector<std::string>& openedAddresses() const { return opened_; }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    void setDataFolder(std::filesystem::path p) { dataFolder_ = std::move(p); }

    int platformCode() const { return platformCode_; }
    void setPlatformCode(int code) { platformCode_ = code; }
    bool isDesktopEditor() const {
        return platformCode_ == platform_code::kEditorMac || platformCode_ == platform_code::kEditorWindows;
    }

    // Replays. The runner says whether the running level is a replay (the HUD shows it) and
    // whether the last level run can be watched again; the game asks to watch it, and the runner
    // starts the replay at the end of the frame.
    void setReplaying(bool on) { replaying_ = on; }
    bool replaying() const { return replaying_; }
    void setReplayAvailable(bool on) { replayAvailable_ = on; }
    bool replayAvailable() const { return replayAvailable_; }
    void requestReplay() { replayRequested_ = true; }
    bool takeReplayRequest() { return std::exchange(replayRequested_, false); }

    // Whether full-screen image effects can be drawn (false without a renderer).
    virtual bool supportsImageEffects() const { return false; }

protected:
    // Hands a checked address to the system. The headless platform only records it.
    virtual bool launch(const std::string& address);
    Log& log_;

private:
    int requestedWidth_ = 1280;
    int requestedHeight_ = 720;
    bool fullScreen_ = false;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    AutoRotation autoRotation_;
    bool cursorVisible_ = true;
    bool quitRequested_ = false;
    bool replaying_ = false;
    bool replayAvailable_ = false;
    bool replayRequested_ = false;
    int platformCode_ = platform_code::kDevice;
    std::filesystem::path dataFolder_;
    std::vector<std::string> opened_;
};

// Whether `address` is one the game may open: http://, https:// or market:// with a host, at
// most 2048 printable ASCII characters, without quotes, backslashes or characters a shell gives a
// meaning to (; | < > ` $( ${, and & except between two parameters of the query).
bool isOpenableAddress(std::string_view address);

// The desktop platform: opens addresses with the system's opener (xdg-open), passing the address
// as one argument, without a shell.
class DesktopPlatform : public Platform {
public:
    using Platform::Platform;

protected:
    bool launch(const std::string& address) override;
};

}  // namespace md
