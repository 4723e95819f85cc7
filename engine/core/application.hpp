/// The runtime's root: clock, scenes, routines, subsystems, and the frame (`step`).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/core/time.hpp"

namespace engine {

struct ApplicationConfig {
  std::string contentDir = "content";  ///< root of the authored files
  std::string dataDir;                 ///< where saves go; empty: the user's data folder
  /// The platform's user data folder, asked when `dataDir` is empty: the folder, or empty with
  /// the reason in its argument. Without one (tests, benchmarks) saves stay in memory.
  std::function<std::string(std::string& error)> userDataFolder;
  bool headless = true;         ///< no window, null renderer
  std::uint32_t seed = 0x5eed;  ///< seeds the shared random generator
};

/// One per process at a time; `Application::current()` reaches it from anywhere on the main thread.
class Application {
 public:
  explicit Application(ApplicationConfig config = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The live application. Only valid while one exists.
  static Application& current();
  static Application* currentOrNull();

  const ApplicationConfig& config() const { return config_; }
  Time& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }

  /// Runs one frame of `realSeconds` real time, in this order:
  ///  1 input, 2 clock, 3 scene activation and async progress, 4 pending onStart,
  ///  5 physics (per fixed step: onPhysicsTick, physics-tick routines, physics-clock tweens, the
  ///    simulation step and its contact messages), 6 pointer events, 7 onFrameTick, 8 timed
  ///    routines, 9 tweens, 10 onLateTick, 11 render, 12 end-of-frame routines, pending destroys,
  ///    deferred loads.
  void step(double realSeconds);
  bool inFrame() const { return inFrame_; }

  /// Destroys a scene object (with its subtree) or a component at the end of the frame.
  void destroy(Object& object);
  /// Destroys at once. For loaders and tests; never call it on the object whose hook is running.
  void destroyImmediate(Object& object);

  /// The subsystem of type `T`, created (as `T(Application&)`) on first use. It takes its place
  /// in the frame from `T::kOrder` (see `SubsystemOrder`); one made during a step of the frame
  /// joins that step if its place is still to come.
  template <SubsystemType T>
  T& subsystem() {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    adopt(std::move(owned), T::kOrder);
    return ref;
  }
  /// The subsystem of type `T` if it exists.
  template <class T>
  T* findSubsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  /// Calls `fn(I&)` for every subsystem that also implements the interface `I`, in the order
  /// they run (no allocation: particle casts ask once per particle).
  template <class I, class Fn>
  void eachSubsystemOf(Fn&& fn) const {
    for (const Placed& p : frameOrder_)
      if (auto* i = dynamic_cast<I*>(p.subsystem)) fn(*i);
  }

  /// Asks the main loop to stop after this frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// The back key (Escape, a phone's back button) quits unless something claims it; the game's
  /// screen flow does, and reads the key itself to go one screen back.
  void claimBackKey(bool claimed) { backKeyClaimed_ = claimed; }
  bool backKeyClaimed() const { return backKeyClaimed_; }

  /// The platform says the app went away (to the background, minimised, out of focus) or came
  /// back. Away, the game clock is held and the subsystems hear of it (the pointer is let go
  /// without a release, sound falls silent, the saves reach the disk); the first frame back
  /// lasts one nominal frame at most, however long the app was away. Repeats are ignored.
  void setInBackground(bool away);
  bool inBackground() const { return inBackground_; }
  /// How many times the app went away since start: a screen that must react (the pause panel)
  /// compares it with the count it saw, so that even an absence between two frames is seen.
  std::uint64_t backgroundEntries() const { return backgroundEntries_; }
  /// The longest the first frame after coming back may last, in seconds.
  static constexpr double kReturnFrameSeconds = 1.0 / 60.0;

  /// Queues `onStart` for a component enabled for the first time.
  void queueStart(Component& component);
  /// Lets the subsystems drop what they hold of a scene about to be torn down.
  void notifySceneUnloading(Scene& scene);
  /// Tells the subsystems that `object` left `oldLayer` for its current layer.
  void notifyLayerChanged(SceneObject& object, int oldLayer);

 private:
  void adopt(std::unique_ptr<Subsystem> subsystem, SubsystemOrder order);
  template <class Hook>
  void eachSubsystem(Hook&& hook);
  void tick(std::vector<Component*> Scene::*list, void (Component::*hook)());
  static void reportHookFailure(Component& component, const char* what);
  void runStarts();
  void runPhysicsSteps();
  void sweepDestroyed();

  ApplicationConfig config_;
  Time time_;
  RoutineScheduler routines_;
  SceneManager scenes_;
  struct Placed {
    SubsystemOrder order;
    Subsystem* subsystem;
  };
  std::vector<std::unique_ptr<Subsystem>> subsystems_;  // in the order they were made
  std::vector<Placed> frameOrder_;                      // sorted by order, then by making
  std::vector<ObjectHandle> pendingStarts_;
  std::vector<ObjectHandle> pendingDestroys_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool backKeyClaimed_ = false;
  bool inBackground_ = false;
  bool returning_ = false;
  std::uint64_t backgroundEntries_ = 0;
  Application* previous_ = nullptr;
};

}  // namespace engine
