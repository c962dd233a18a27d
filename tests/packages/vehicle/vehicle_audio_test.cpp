// The car's sound on the shipped Car template, mixed into memory: the engine's pitch rises with
// the revs and its volume with the load, and the tyres squeal only while they slip.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "packages/vehicle/vehicle.h"
#include "packages/vehicle/vehicle_audio.h"
#include "tests/engine/audio/audio_test_support.h"

using namespace md;
using md::test::Heard;
using md::test::listen;
using md::test::sineClip;
using md::test::TestEngine;
using pkg::Vehicle;
using pkg::VehicleAudio;

namespace {

class VehicleAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AudioSystem::install(t.engine(), AudioOutput::Memory), nullptr);
        t.load(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
            {"template": "Car", "name": "Car", "position": [0, 0.2, -150]}]})");
        GameObject& car = *t->find("Car");
        vehicle = car.get<Vehicle>();
        sound = car.get<VehicleAudio>();
        engine = sound->engineSound.get();
        tyres = sound->tyreSound.get();
        ASSERT_TRUE(vehicle && sound && engine && tyres);
        // A plain tone heard as it is, so what is measured is the pitch and volume the car sets.
        engine->clip = SoundRef("tone", std::make_shared<const AudioClip>(sineClip(200)));
        engine->spatial = false;
        engine->Play();
        tyres->Stop();
        t.run(1);  // settles on its springs
    }

    TestEngine t{{}, MD_SOURCE_CONTENT};
    Vehicle* vehicle = nullptr;
    VehicleAudio* sound = nullptr;
    AudioSource* engine = nullptr;
    AudioSource* tyres = nullptr;
};

}  // namespace

TEST_F(VehicleAudioTest, TheEnginesPitchRisesWithTheRevsAndItsVolumeWithTheLoad) {
    Heard idle = listen(t, 30);
    EXPECT_NEAR(vehicle->rpm(), vehicle->idleRpm, 50);
    EXPECT_NEAR(idle.hertz(), 200 * sound->idlePitch, 8) << "idle";

    vehicle->setAccel(1);
    float lastHertz = idle.hertz();
    // First gear holds the revs to the road's speed: they climb as the car gathers speed.
    for (int step = 0; step < 3; ++step) {
        t.run(0.8);
        const float rpm = vehicle->rpm();
        Heard revving = listen(t, 6);
        const float expected =
            200 * (sound->idlePitch + (sound->redlinePitch - sound->idlePitch) * (rpm - vehicle->idleRpm) /
                                          (vehicle->redlineRpm - vehicle->idleRpm));
        EXPECT_NEAR(revving.hertz(), expected, expected * 0.1f) << rpm << " rpm";
        EXPECT_GT(revving.hertz(), lastHertz) << "rising at " << rpm << " rpm";
        if (step == 0) {
            EXPECT_GT(revving.rms(), idle.rms() * 1.5f) << "louder under load";
        }
        lastHertz = revving.hertz();
    }
    EXPECT_GT(lastHertz, idle.hertz() * 1.5f) << "well above idle once the car is under way";
}

TEST_F(VehicleAudioTest, TheTyresSquealOnlyWhileTheySlip) {
    vehicle->setAccel(1);
    t.run(3);
    EXPECT_LT(sound->slip(), sound->slipStart) << "straight ahead";
    EXPECT_EQ(tyres->volume, 0);

    // A hand-brake turn at speed throws the tail out.
    vehicle->setAccel(0);
    vehicle->setEbrake(1);
    vehicle->setSteer(1);
    float loudest = 0;
    for (int i = 0; i < 60; ++i) {
        t.frames(1);
        loudest = std::max(loudest, tyres->volume);
    }
    EXPECT_GT(loudest, sound->squealVolume * 0.5f);

    vehicle->setEbrake(0);
    vehicle->setSteer(0);
    vehicle->setBrake(1);
    t.run(5);
    EXPECT_EQ(tyres->volume, 0) << "stopped";
}
