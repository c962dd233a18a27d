/*
 * Adds the story behaviours to the registry in one pass, pairing each class with a string name.
 * The story_classes.h header only forward-declares the registry, so its full definition is
 * included here, along with the header of each class that is named as a template argument.
 */
#include "game/story/story_classes.h"

#include "engine/registry/registry.h"
#include "game/story/activate_deactive.h"
#include "game/story/activate_on_enable.h"
#include "game/story/auto_type.h"
#include "game/story/cut_scene_anim.h"
#include "game/story/cut_scene_anim_event.h"
#include "game/story/cut_scene_animator.h"
#include "game/story/cut_scene_random_animation.h"
#include "game/story/cut_scene_skip.h"
#include "game/story/cut_scene_story.h"
#include "game/story/in_game_instructions.h"
#include "game/story/instructions.h"
#include "game/story/start_screen.h"
#include "game/story/starting_anim.h"
#include "game/story/story_fades.h"
#include "game/story/timed_event.h"
#include "game/story/timed_helpers.h"

namespace game {

// Each string is a literal of its own, so renaming a class does not change the name it is
// registered under.
void registerStoryClasses(md::Registry& registry) {
    registry.add<TimedEvent>("TimedEvent");
    registry.add<ActivateDeactive>("ActivateDeactive");
    registry.add<ActivateOnEnable>("ActivateOnEnable");
    registry.add<AnimDelay>("AnimDelay");
    registry.add<PlayAnimation>("PlayAnimation");
    // A C++ identifier cannot begin with a digit, hence the underscore, which the registered name
    // keeps.
    registry.add<_321>("_321");
    registry.add<DestroyMeAfter>("DestroyMeAfter");
    registry.add<CutSceneFade>("CutSceneFade");
    registry.add<Dialogues_Panel>("Dialogues_Panel");
    registry.add<Fade_Call>("Fade_Call");
    registry.add<AutoType>("AutoType");
    registry.add<Start_Screen>("Start_Screen");
    registry.add<CutSceneStory>("CutSceneStory");
    // PagedInstructions has no entry: its close() is pure virtual, so only the two derived
    // presenters can be created.
    registry.add<Instructions>("Instructions");
    registry.add<In_Game_Instructions>("In_Game_Instructions");
    registry.add<Starting_Anim>("Starting_Anim");
    registry.add<CutSceneAnimEvent>("CutSceneAnimEvent");
    registry.add<CutSceneStopAnim>("CutSceneStopAnim");
    registry.add<CutSceneAnimator>("CutSceneAnimator");
    registry.add<CutSceneRandomAnimation>("CutSceneRandomAnimation");
    registry.add<CutSceneAnim>("CutSceneAnim");
    registry.add<CutScene_Skip>("CutScene_Skip");
}

}  // namespace game
