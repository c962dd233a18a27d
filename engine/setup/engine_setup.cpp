/*
 * Fills a registry with component types under their text names, and gives an engine one new object
 * of each subsystem. The two functions share no state, but both are ordered lists: some lines rely
 * on an earlier one, as their notes say, so a new entry needs its place chosen with care.
 */
#include "engine/setup/engine_setup.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/emitter_sound.h"
#include "engine/audio/impact_sound.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image_effect.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_look.h"
#include "engine/graphics/render_settings.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/registry/registry.h"
#include "engine/ui/ui_classes.h"

namespace md {

void registerEngineClasses(Registry& registry) {
    // The template argument picks the type and the string is the name it is registered under. They
    // are separate, so renaming a C++ class does not change its registered name.
    registry.add<Canvas>("Canvas");
    registry.add<RectTransform>("RectTransform");
    registry.add<CanvasGroup>("CanvasGroup");
    registry.add<Graphic>("Graphic");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<Animator>("Animator");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Camera>("Camera");
    registry.add<Light>("Light");
    registry.add<RenderSettings>("RenderSettings");
    registry.add<ImageEffect>("ImageEffect");
    registry.add<Rigidbody>("Rigidbody");
    registry.add<Collider>("Collider");  // before the shapes, which take its fields
    // A further collider shape belongs below the Collider line as well, for the same reason.
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<RaycastVehicle>("RaycastVehicle");
    registry.add<ParticleSystem>("ParticleSystem");
    registry.add<ParticleLook>("ParticleLook");
    registry.add<AudioSource>("AudioSource");
    registry.add<AudioListener>("AudioListener");
    registry.add<ImpactSound>("ImpactSound");
    registry.add<EmitterSound>("EmitterSound");
}

// The subsystems are constructed here one after another, each handed over as a unique_ptr before
// the next is made.
void installSubsystems(Engine& engine) {
    engine.addSubsystem(std::make_unique<PhysicsWorld>(engine));
    engine.addSubsystem(std::make_unique<ParticleWorld>(engine));  // after physics: hits follow contacts
    // Buttons look this one up when clicked and do without it when the lookup gives null.
    engine.addSubsystem(std::make_unique<UiSystem>(engine));
    engine.addSubsystem(std::make_unique<AnimationSystem>(engine));
    // This and the sound library take only the engine's content, not the engine, so content() must
    // be ready to be called by the time the subsystems are installed.
    engine.addSubsystem(std::make_unique<MeshLibrary>(engine.content()));
    // The clips only; the sound itself (AudioSystem::install) is the runner's choice.
    engine.addSubsystem(std::make_unique<SoundLibrary>(engine.content()));
}

}  // namespace md
