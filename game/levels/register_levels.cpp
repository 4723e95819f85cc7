// The level and camera types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/asset_database.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/widgets/image.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/wait_and_do.hpp"
#include "game/levels/camera_controller.hpp"
#include "game/levels/camera_variable_setter.hpp"
#include "game/levels/detail/scene_checks.hpp"
#include "game/levels/game_flow.hpp"
#include "game/levels/game_flow_commands.hpp"
#include "game/levels/level_list.hpp"
#include "game/levels/level_loader.hpp"
#include "game/levels/scene_dependency_manager.hpp"
#include "game/levels/scene_loader.hpp"
#include "game/levels/scene_unloader.hpp"
#include "game/levels/scene_utility.hpp"
#include "game/levels/set_canvas_camera.hpp"
#include "game/services/ad_placeholder.hpp"
#include "game/shop/skin_variable.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/int_variable.hpp"

using engine::render::CameraBlendStyle;

namespace project {

// The base's own entries come in through `base`, so only the field this class adds is listed. A
// class that gains a persistent member must list it here as well, or content files cannot set it.
void CameraController::reflect(engine::TypeInfo<CameraController>& t) {
  t.base<ReferenceBehaviour>().field("_stateDrivenCamera", &CameraController::_stateDrivenCamera);
}

// Unlike CameraController, this type takes nothing over from a base; the one variable reference is
// all a file can set.
void CameraVariableSetter::reflect(engine::TypeInfo<CameraVariableSetter>& t) {
  t.field("_cameraVariable", &CameraVariableSetter::_cameraVariable);
}

// The static load and unload operations and the waiting routine are left out: they are run-time
// state, not content. Private members can be named here because `reflect` is a static member of
// the class. LoadLevel passes its argument on as both the old and the new value, so an event with
// 3 asks for `_levelScenes[2]` even when the index already holds 3.
void LevelLoader::reflect(engine::TypeInfo<LevelLoader>& t) {
  t.base<ReferenceBehaviour>()
      .field("_levelLoadedSinceGameLaunch", &LevelLoader::_levelLoadedSinceGameLaunch)
      .field("_allowSceneActivation", &LevelLoader::_allowSceneActivation)
      .field("_progress", &LevelLoader::_progress)
      .field("_levelScenes", &LevelLoader::_levelScenes)
      .field("_randomLevelScenes", &LevelLoader::_randomLevelScenes)
      .field("_levelList", &LevelLoader::_levelList)
      .method<std::int32_t>("LoadLevel", &LevelLoader::LoadLevel);
}

// The two lists are paired by position, so inserting a scene in the first means inserting an entry
// at the same place in the second. The second may be shorter or have empty entries: with three
// scenes and one progress variable, only the load of the first scene is reported.
void SceneDependencyManager::reflect(engine::TypeInfo<SceneDependencyManager>& t) {
  t.field("_requiredScenes", &SceneDependencyManager::_requiredScenes)
      .field("_loadProgress", &SceneDependencyManager::_loadProgress);
}

// "Load" is listed twice, once without an argument and once with a float for the delay in seconds.
// The cast is needed because `&SceneLoader::Load` alone names both overloads; in the second entry
// the `float` argument of `method` makes the choice. `_asyncSceneLoad` stays out, as it holds a
// running operation.
void SceneLoader::reflect(engine::TypeInfo<SceneLoader>& t) {
  // `_loadSceneMode` is written by name, "Single" or "Additive", as paired by ENGINE_ENUM_NAMES in
  // the header; a mode without a name there has no spelling for a file. The member itself starts
  // as Additive.
  t.field("_sceneName", &SceneLoader::_sceneName)
      .field("_loadSceneMode", &SceneLoader::_loadSceneMode)
      .field("_preload", &SceneLoader::_preload)
      .method("Preload", &SceneLoader::Preload)
      .method("AllowSceneActivation", &SceneLoader::AllowSceneActivation)
      .method("Load", static_cast<void (SceneLoader::*)()>(&SceneLoader::Load))
      .method<float>("Load", &SceneLoader::Load);
}

// There is no field for a scene name because the target is the scene that holds the component.
void SceneUnloader::reflect(engine::TypeInfo<SceneUnloader>& t) {
  t.method("UnloadScene", &SceneUnloader::UnloadScene);
}

// `_canvas` has to be set in the file: without it, a change of the camera gives one error line and
// no effect. The flag that limits this to one line is not content and is left out.
void SetCanvasCamera::reflect(engine::TypeInfo<SetCanvasCamera>& t) {
  t.base<ReferenceBehaviour>().field("_canvas", &SetCanvasCamera::_canvas);
}

}  // namespace project

namespace project::level_management {

// The strings are what files and authored events are written against, so a member can be renamed
// freely while its string stays. PlayLevel and ReplayChat take an integer; the other methods
// listed take no argument.
void GameFlow::reflect(engine::TypeInfo<GameFlow>& t) {
  t.field("levelList", &GameFlow::levelList)
      .field("levelIndex", &GameFlow::levelIndex)
      .field("allowActivation", &GameFlow::allowActivation)
      .field("levelsWonStore", &GameFlow::levelsWonStore)
      .field("resumeLevelStore", &GameFlow::resumeLevelStore)
      .field("chatGiftStore", &GameFlow::chatGiftStore)
      .field("starsStores", &GameFlow::starsStores)
      .field("coins", &GameFlow::coins)
      .field("skins", &GameFlow::skins)
      .field("chatOutcome", &GameFlow::chatOutcome)
      .field("levelLoaderPrefab", &GameFlow::levelLoaderPrefab)
      .field("fade", &GameFlow::fade)
      .field("settingsPanel", &GameFlow::settingsPanel)
      .field("homeScene", &GameFlow::homeScene)
      .field("mapScene", &GameFlow::mapScene)
      .field("shopScene", &GameFlow::shopScene)
      .field("coinsPerKill", &GameFlow::coinsPerKill)
      .field("coinsPerComboStep", &GameFlow::coinsPerComboStep)
      .field("firstWinCoins", &GameFlow::firstWinCoins)
      .field("replayWinCoins", &GameFlow::replayWinCoins)
      .field("chatGiftCoins", &GameFlow::chatGiftCoins)
      .field("coinsPerNewStar", &GameFlow::coinsPerNewStar)
      .field("fadeSeconds", &GameFlow::fadeSeconds)
      .method("Play", &GameFlow::Play)
      .method("OpenLevelMap", &GameFlow::OpenLevelMap)
      .method("OpenShop", &GameFlow::OpenShop)
      .method("OpenSettings", &GameFlow::OpenSettings)
      .method("CloseSettings", &GameFlow::CloseSettings)
      .method("GoHome", &GameFlow::GoHome)
      .method("Back", &GameFlow::Back)
      .method("Quit", &GameFlow::Quit)
      .method<std::int32_t>("PlayLevel", &GameFlow::PlayLevel)
      .method("NextLevel", &GameFlow::NextLevel)
      .method("RestartLevel", &GameFlow::RestartLevel)
      .method("ChatFinished", &GameFlow::ChatFinished)
      .method<std::int32_t>("ReplayChat", &GameFlow::ReplayChat)
      .method("ResetProgress", &GameFlow::ResetProgress);
}

// There are no fields here, only methods without an argument. Each of the eight names is also
// listed for GameFlow, whose list additionally has CloseSettings, Quit, PlayLevel, RestartLevel,
// ReplayChat and ResetProgress; an event that needs one of those cannot be aimed at this type.
void GameFlowCommands::reflect(engine::TypeInfo<GameFlowCommands>& t) {
  t.method("Back", &GameFlowCommands::Back)
      .method("GoHome", &GameFlowCommands::GoHome)
      .method("Play", &GameFlowCommands::Play)
      .method("OpenLevelMap", &GameFlowCommands::OpenLevelMap)
      .method("OpenShop", &GameFlowCommands::OpenShop)
      .method("OpenSettings", &GameFlowCommands::OpenSettings)
      .method("NextLevel", &GameFlowCommands::NextLevel)
      .method("ChatFinished", &GameFlowCommands::ChatFinished);
}

// Chapter gets no name in `registerLevelTypes`, so it describes a nested value and not a type that
// a file can ask for by itself.
void LevelList::Chapter::reflect(engine::TypeInfo<Chapter>& t) {
  t.field("name", &Chapter::name)
      .field("levels", &Chapter::levels)
      .field("titles", &Chapter::titles)
      .field("chat", &Chapter::chat);
}

// The keys leave out the trailing underscore of the members: a file says "chapters", not
// "chapters_".
void LevelList::reflect(engine::TypeInfo<LevelList>& t) {
  t.field("chapters", &LevelList::chapters_).field("randomPool", &LevelList::randomPool_);
}

}  // namespace project::level_management

namespace project {

// A type needs both steps to be usable from content: its `reflect` above and its line here. The
// names leave out the namespace, so `level_management::GameFlow` is plain "GameFlow" in a file.
void registerLevelTypes(engine::TypeRegistry& registry) {
  // The three camera names are also given to ENGINE_REGISTER in register_camera.cpp; a rename has
  // to be made in both places.
  registry.add<project::CameraController>("CameraController");
  registry.add<project::CameraVariableSetter>("CameraVariableSetter");
  registry.add<project::SetCanvasCamera>("SetCanvasCamera");
  registry.add<project::LevelLoader>("LevelLoader");
  registry.add<project::SceneLoader>("SceneLoader");
  registry.add<project::SceneUnloader>("SceneUnloader");
  registry.add<project::SceneDependencyManager>("SceneDependencyManager");
  registry.add<project::level_management::LevelList>("LevelList");
  registry.add<project::level_management::GameFlow>("GameFlow");
  registry.add<project::level_management::GameFlowCommands>("GameFlowCommands");
}

}  // namespace project
