/*
 * One function lists the mission scripts for the registry, each type paired with a string spelled
 * like its class name. A new script needs its header included above and a line of its own in the
 * list.
 */
#include "game/mission/mission_classes.h"

#include "engine/registry/registry.h"
#include "game/mission/auto_object.h"
#include "game/mission/blinking_lights.h"
#include "game/mission/car_spawner.h"
#include "game/mission/collision_relays.h"
#include "game/mission/explosion_push.h"
#include "game/mission/fire_collision.h"
#include "game/mission/fire_place_triggers.h"
#include "game/mission/item_on_dead.h"
#include "game/mission/missile.h"
#include "game/mission/missile_launcher.h"
#include "game/mission/particles_controllers.h"
#include "game/mission/police_trigger.h"
#include "game/mission/respawn_trigger.h"
#include "game/mission/trigger_relays.h"
#include "game/mission/truck_explode.h"

namespace game {

void registerMissionClasses(md::Registry& registry) {
    registry.add<CarSpawner>("CarSpawner");
    registry.add<AutoObject>("AutoObject");
    // TagRelay, the base of these trigger relays, has no line of its own; each relay passes on the
    // base's fields through reflectRelay in its own reflect.
    registry.add<TriggerSystem>("TriggerSystem");
    registry.add<CarTrigger>("CarTrigger");
    registry.add<MenuTrigger>("MenuTrigger");
    registry.add<FirePlaceTriggers>("FirePlaceTriggers");
    registry.add<RespawnTrigger>("RespawnTrigger");
    registry.add<OnCollisionSystem>("OnCollisionSystem");
    registry.add<CollisionAbleObjects>("CollisionAbleObjects");
    registry.add<OnCollision>("OnCollision");
    registry.add<OtherColliderGameobjectName>("OtherColliderGameobjectName");
    registry.add<PoliceTrigger>("PoliceTrigger");
    // The launcher and the launch point share missile_launcher.h but are separate scripts, so each
    // needs its own line.
    registry.add<MMBombInitializer>("MMBombInitializer");
    registry.add<MissilePlaceInformer>("MissilePlaceInformer");
    registry.add<Missile>("Missile");
    registry.add<GetHitMissile>("GetHitMissile");
    registry.add<ExplosionBlast>("ExplosionBlast");
    registry.add<TruckExplode>("TruckExplode");
    registry.add<ItemOnDead>("ItemOnDead");
    registry.add<Lasers>("Lasers");
    registry.add<Shoot_>("Shoot_");
    // Both halves of the fire fighting come from fire_collision.h: the fire that takes hits and
    // the water jet that deals them.
    registry.add<FireCollision>("FireCollision");
    registry.add<WaterCollision>("WaterCollision");
    registry.add<ParticlesControllers>("ParticlesControllers");
}

}  // namespace game
