// The clay image effect and the screenshot taker, against a stand-in renderer.
#include <gtest/gtest.h>

#include <optional>

#include "engine/setup/engine_setup.h"
#include "game/common/settings_keys.h"
#include "game/controls/capture_screen.h"
#include "game/controls/clay_shader.h"
#include "game/register_game.h"
#include "tests/game/controls/fake_graphics.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::Clay_Shader;

namespace {

constexpr float kDt = 1.0f / 60;

// A device that can draw full-screen effects.
class EffectsPlatform : public Platform {
public:
    using Platform::Platform;
    // If this returned false, the effect would switch itself off at its first frame and no test
    // here could draw with it.
    bool supportsImageEffects() const override { return true; }
};

// A headless engine on that device with the stand-in renderer. The renderer would hand each
// frame to the effects; the tests do that themselves with `render`.
class ClayTest : public ::testing::Test {
protected:
    // The engine is put together by hand so that it runs on EffectsPlatform and on a registry the
    // fixture can reset.
    ClayTest() {
        game::registerAll(registry_);
        // The effect keeps its distortion and dot size in statics, which outlive an engine. Values
        // from an earlier test would otherwise leak into this one.
        registry_.resetClassWideState();
        logger_.addSink(sink_);
        EngineConfig config;
        config.registry = &registry_;
        config.log = &logger_;
        config.platform = &platform_;
        engine_ = std::make_unique<Engine>(std::move(config));
        installSubsystems(*engine_);
        auto graphics = std::make_unique<test::FakeGraphics>();
        // The engine takes ownership below; this plain pointer stays usable only until engine_ is
        // reset.
        graphics_ = graphics.get();
        graphics_->shaders = {"ClayShader/Clay"};
        graphics_->pictures = {"ClayShader"};
        engine_->addSubsystem(std::move(graphics));
    }
    ~ClayTest() override {
        // The engine goes first, so whatever its components write to the statics while being torn
        // down is cleared by the reset after it.
        engine_.reset();
        registry_.resetClassWideState();
    }

    // The main camera with the effect, after its first frame.
    Clay_Shader& start(const std::string& fields = R"("Threshold": 0.3, "DotSize": 2)") {
        // The fields are spliced in after a comma, so they must be at least one JSON member,
        // without a leading comma of their own.
        const std::string scene = R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [
            {"type": "Camera"}, {"type": "Clay_Shader", )" +
                                  fields + "}]}]}";
        EXPECT_TRUE(engine_->loadSceneFromJson("Test", nlohmann::json::parse(scene)));
        engine_->tick(kDt);
        return *engine_->find("Camera")->get<Clay_Shader>();
    }
    // One frame, with the camera's picture handed to the effect as the renderer does.
    const test::FakeGraphics::Blit& render(Clay_Shader& clay, float dt = kDt) {
        // The tick comes first so that the effect's per-frame work is done before it draws. The
        // result refers into the blits vector, where the next render may move it: read it before
        // rendering again.
        engine_->tick(dt);
        clay.onRenderImage({1, 320, 180}, {2, 320, 180});
        return graphics_->blits.back();
    }

    // The engine is given pointers to the registry, log and platform, so they are declared before
    // it and destroyed after it.
    Registry registry_;
    Log logger_;
    MemorySink sink_;
    EffectsPlatform platform_{logger_};
    std::unique_ptr<Engine> engine_;
    test::FakeGraphics* graphics_ = nullptr;
};

}  // namespace

TEST_F(ClayTest, EachFrameIsDrawnThroughTheShaderWithAllItsInputs) {
    Clay_Shader& clay = start(R"("Threshold": 0.3, "DotSize": 2, "Background": 3.4, "Inverse": 0.6)");
    EXPECT_TRUE(clay.SCShader);
    const auto& blit = render(clay);
    ASSERT_TRUE(blit.withMaterial);
    EXPECT_EQ(blit.source.id, 1);
    EXPECT_EQ(blit.destination.id, 2);
    const EffectMaterial& m = blit.material;
    EXPECT_EQ(m.shader().name, "ClayShader/Clay");
    // The clock starts at 1 and moves only when a picture is drawn: the tick in start() adds
    // nothing, the one render adds kDt.
    EXPECT_FLOAT_EQ(m.getFloat("_TimeX"), 1 + kDt);
    EXPECT_FLOAT_EQ(m.getFloat("_Distortion"), 0.3f);
    EXPECT_FLOAT_EQ(m.getFloat("_DotSize"), 2);
    EXPECT_FLOAT_EQ(m.getFloat("_BackGroundX"), 0.5f);  // tile 3
    EXPECT_FLOAT_EQ(m.getFloat("_BackGroundY"), 0.25f);
    // The scene's 0.6 reaches the shader as 1.
    EXPECT_FLOAT_EQ(m.getFloat("_Inverse"), 1);
    EXPECT_EQ(m.getTexture("_MainTex2"), graphics_->loadTexture("ClayShader"));
}

TEST_F(ClayTest, TheBackgroundIsRoundedHalvesToEvenAndPicksItsAtlasTile) {
    struct Case {
        float background;
        Vec2 offset;
    };
    // Tiles 1 to 4 have y 0.25 and tiles 5 to 8 have y 0, with x going up by 0.25 from 0 in each
    // row; tile 0 lies apart at (0.75, 0.5). Both 1.5 and 2.5 round to 2, and 3.5 to 4. Values
    // outside 0 to 8, here 9 and -1, get (0, 0), the same offset as tile 5.
    const Case cases[] = {
        {0, {0.75f, 0.5f}}, {1, {0, 0.25f}}, {1.5f, {0.25f, 0.25f}}, {2.5f, {0.25f, 0.25f}}, {3.5f, {0.75f, 0.25f}},
        {5, {0, 0}},        {6, {0.25f, 0}}, {7, {0.5f, 0}},         {8, {0.75f, 0}},        {8.4f, {0.75f, 0}},
        {9, {0, 0}},        {-1, {0, 0}}};
    Clay_Shader& clay = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        // Changed on the running component: the tile is worked out anew for each picture, not just
        // at the start.
        clay.Background = c.background;
        const EffectMaterial& m = render(clay).material;
        EXPECT_FLOAT_EQ(m.getFloat("_BackGroundX"), c.offset.x);
        EXPECT_FLOAT_EQ(m.getFloat("_BackGroundY"), c.offset.y);
    }
}

TEST_F(ClayTest, TheClockRunsOnScaledTimeAndStartsOverPastOneHundred) {
    Clay_Shader& clay = start();
    // 99.99 + 0.02 passes 100, and the clock goes back to exactly 0 instead of keeping the
    // remainder.
    clay.TimeX = 99.99f;
    EXPECT_FLOAT_EQ(render(clay, 0.02f).material.getFloat("_TimeX"), 0);  // not 0.01
    EXPECT_FLOAT_EQ(render(clay, 0.02f).material.getFloat("_TimeX"), 0.02f);
    // With time stopped the picture is still drawn through the material, but the clock keeps its
    // 0.02.
    engine_->time().setTimeScale(0);
    EXPECT_FLOAT_EQ(render(clay, 0.02f).material.getFloat("_TimeX"), 0.02f);
}

TEST_F(ClayTest, TheClassWideDistortionAndDotSizeRuleEveryInstance) {
    Clay_Shader& clay = start(R"("Threshold": 0.3, "DotSize": 2)");
    // The first frame has copied the scene's own values into the class-wide ones.
    EXPECT_FLOAT_EQ(Clay_Shader::ChangeThreshold, 0.3f);
    EXPECT_FLOAT_EQ(Clay_Shader::ChangeDotSize, 2);
    clay.Threshold = 0.9f;  // overwritten by the class-wide value on the next frame
    Clay_Shader::ChangeDotSize = 5;
    // Only the class-wide change gets through: the dot size becomes 5, while the 0.9 set on the
    // instance is lost and 0.3 is drawn.
    const EffectMaterial& m = render(clay).material;
    EXPECT_FLOAT_EQ(m.getFloat("_Distortion"), 0.3f);
    EXPECT_FLOAT_EQ(m.getFloat("_DotSize"), 5);
}

TEST_F(ClayTest, DisablingDropsTheMaterialAndTheNextFrameSetsUpAFreshOne) {
    Clay_Shader& clay = start();
    render(clay);
    ASSERT_TRUE(clay.SCMaterial);
    // A mark the effect never sets itself, so finding it later would mean the old material was
    // reused.
    clay.SCMaterial->setFloat("_Stale", 1);
    clay.setEnabled(false);
    EXPECT_FALSE(clay.SCMaterial);
    clay.setEnabled(true);
    const EffectMaterial& m = render(clay).material;
    // The second argument is what getFloat returns for a value that was never set.
    EXPECT_EQ(m.getFloat("_Stale", -1), -1);
    // The six are _TimeX, _Distortion, _DotSize, _BackGroundX, _BackGroundY and _Inverse; the one
    // texture is _MainTex2.
    EXPECT_EQ(m.floats().size(), 6u);
    EXPECT_EQ(m.textures().size(), 1u);
}

TEST_F(ClayTest, WithoutTheShaderFramesPassThroughAndWithoutTheAtlasTheEffectStillRuns) {
    // Emptied before start(), because the effect looks up its shader and atlas as it starts.
    graphics_->shaders.clear();
    graphics_->pictures.clear();
    Clay_Shader& clay = start();
    const auto& blit = render(clay);
    EXPECT_FALSE(blit.withMaterial);
    EXPECT_FLOAT_EQ(clay.TimeX, 1);  // nothing of the effect ran
    EXPECT_FALSE(clay.SCMaterial);

    // Only the shader comes back; the atlas stays unknown. The scene is then loaded again to get a
    // new component that repeats the lookup.
    graphics_->shaders = {"ClayShader/Clay"};
    Clay_Shader& again = start();
    EXPECT_FALSE(again.Texture2);
    EXPECT_TRUE(render(again).withMaterial);
    EXPECT_FALSE(graphics_->blits.back().material.getTexture("_MainTex2"));
}

TEST(ClayHeadless, ADeviceWithoutImageEffectsSwitchesTheEffectOff) {
    test::TestEngine t;
    t.load(R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}, {"type": "Clay_Shader"}]}]})");
    // One frame is enough: the effect checks the device as it starts.
    t.frames(1);
    EXPECT_FALSE(t->find("Camera")->get<Clay_Shader>()->enabled());
}

namespace {

class CaptureTest : public ::testing::Test {
protected:
    CaptureTest() {
        auto graphics = std::make_unique<test::FakeGraphics>();
        graphics_ = graphics.get();
        // Added before any scene is loaded, so the renderer is there when the component starts.
        t->addSubsystem(std::move(graphics));
        t.platform().setDataFolder("/data/missiondrive");
    }
    void start(const char* fields = "") {
        // Here the fields bring their own leading comma, so that the empty default still gives
        // valid JSON.
        t.load(std::string(R"({"objects": [{"name": "Camera", "components": [{"type": "CaptureScreen")") + fields +
               "}]}]}");
        t.frames(1);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (auto& s : graphics_->shots) {
            // Each call also checks that every shot so far was asked for at four times the screen
            // size.
            EXPECT_EQ(s.superSize, 4);
            out.push_back(s.file.string());
        }
        return out;
    }

    test::TestEngine t;
    test::FakeGraphics* graphics_ = nullptr;
};

}  // namespace

TEST_F(CaptureTest, ATapSavesShotNumberOneAndStoresTwoATapAndKInOneFrameSaveTwo) {
    start();
    t->input().queueTouch(1, TouchPhase::Began, {100, 100});
    t.frames(1);
    EXPECT_EQ(files(), std::vector<std::string>{"/data/missiondrive/Screenshot1.png"});
    // The setting holds the number of the next shot, not of the last one.
    EXPECT_EQ(t->settings().getInt(game::keys::kScreenshot), 2);

    t->input().queueTouch(1, TouchPhase::Ended, {100, 100});
    t.frames(3);  // held or lifted fingers take nothing
    EXPECT_EQ(files().size(), 1u);

    // A click and K are separate triggers: pressed in the same frame, each saves its own file,
    // numbers 2 and 3, leaving 4 stored.
    t->input().queueMouseButton(0, true);
    t->input().queueKey(Key::K, true);
    t.frames(1);
    EXPECT_EQ(files(),
              (std::vector<std::string>{"/data/missiondrive/Screenshot1.png", "/data/missiondrive/Screenshot2.png",
                                        "/data/missiondrive/Screenshot3.png"}));
    EXPECT_EQ(t->settings().getInt(game::keys::kScreenshot), 4);
    t.frames(2);  // the key and the button are still held: no more shots
    EXPECT_EQ(files().size(), 3u);
}

// The HUD's copy: the player taps the screen to drive, so only K takes a shot there.
TEST_F(CaptureTest, WithCaptureOnTapOffTapsAndClicksTakeNothingAndKStillDoes) {
    start(R"(, "captureOnTap": false)");
    t->input().queueTouch(1, TouchPhase::Began, {100, 100});
    t->input().queueMouseButton(0, true);
    t.frames(1);
    EXPECT_TRUE(files().empty());
    t->input().queueKey(Key::K, true);
    t.frames(1);
    // Still number 1: the ignored tap and click used up no number.
    EXPECT_EQ(files(), std::vector<std::string>{"/data/missiondrive/Screenshot1.png"});
}

TEST_F(CaptureTest, NumberingGoesOnFromTheStoredSetting) {
    t->settings().setInt(game::keys::kScreenshot, 7);
    start();
    t->input().queueKey(Key::K, true);
    t.frames(1);
    // The stored 7 is used as it is and 8 is stored after it.
    EXPECT_EQ(files(), std::vector<std::string>{"/data/missiondrive/Screenshot7.png"});
    EXPECT_EQ(t->settings().getInt(game::keys::kScreenshot), 8);
}

TEST(CaptureHeadless, WithoutARendererTheShotIsSkippedWithALogLineAndTheNumberMovesOn) {
    test::TestEngine t;
    t.load(R"({"objects": [{"name": "Camera", "components": [{"type": "CaptureScreen"}]}]})");
    t.frames(1);
    t->input().queueKey(Key::K, true);
    t.frames(1);
    // No renderer was added to this engine, so the component only logs the file name it would have
    // used, yet the number goes from 1 to 2.
    EXPECT_TRUE(t.log().contains("screenshot Screenshot1.png skipped: there is no renderer"));
    EXPECT_EQ(t->settings().getInt(game::keys::kScreenshot), 2);
}

namespace {

// A camera with the effect and the player's switch for it.
const char* kClayCamera = R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [
    {"type": "Camera"}, {"type": "Clay_Shader", "Threshold": 0.3}, {"type": "ClayLookSwitch"}]}]})";

}  // namespace

TEST_F(ClayTest, TheLookIsOnOnlyWhileThePlayerHasChosenIt) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool on;
    };
    // The 7 shows that being non-zero is not enough to switch the look on.
    for (Case c : {Case{"nothing stored", std::nullopt, false}, Case{"chosen", 1, true}, Case{"turned off", 0, false},
                   Case{"an unknown value", 7, false}}) {
        SCOPED_TRACE(c.name);
        // All cases share one engine and its settings, so the choice left by the case before must
        // be removed first.
        engine_->settings().deleteKey("ClayLook");
        if (c.stored) engine_->settings().setInt("ClayLook", *c.stored);
        ASSERT_TRUE(engine_->loadSceneFromJson("Test", nlohmann::json::parse(kClayCamera)));
        engine_->tick(kDt);
        EXPECT_EQ(engine_->findObjectOfType<Clay_Shader>()->enabled(), c.on);
    }
}

TEST_F(ClayTest, ChangingTheChoiceShowsWithinAFrameOrTwo) {
    engine_->settings().deleteKey("ClayLook");
    ASSERT_TRUE(engine_->loadSceneFromJson("Test", nlohmann::json::parse(kClayCamera)));
    engine_->tick(kDt);
    // The scene is not loaded again in this test, so the reference stays good through both
    // changes.
    Clay_Shader& clay = *engine_->findObjectOfType<Clay_Shader>();
    EXPECT_FALSE(clay.enabled());
    engine_->settings().setInt("ClayLook", 1);
    engine_->tick(kDt);  // switched on; the effect finds its shader as it starts
    EXPECT_TRUE(clay.enabled());
    // render() ticks once more before handing over the picture, which gives the effect just
    // switched on a frame to start in.
    EXPECT_TRUE(render(clay).withMaterial);
    engine_->settings().setInt("ClayLook", 0);
    // Switching off needs a single frame, in which the switch reads the setting and disables the
    // effect.
    engine_->tick(kDt);
    EXPECT_FALSE(clay.enabled());
    EXPECT_FALSE(clay.SCMaterial.has_value());  // dropped with the look
}
