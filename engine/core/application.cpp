#include "engine/core/application.hpp"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/log_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {
Application* g_current = nullptr;
// destroy() called from onDestroy hooks queues more; a few rounds settle any sane cascade.
constexpr int kMaxDestroyRounds = 16;
}  // namespace

Application::Application(ApplicationConfig config)
    : config_(std::move(config)), routines_(time_), scenes_(*this) {
  previous_ = g_current;
  g_current = this;
  Random::shared().seed(config_.seed);
}

Application::~Application() {
  // Components may still talk to subsystems while they are torn down.
  scenes_.unloadAll();
  // Newest first; the others stay reachable while each goes, and one made meanwhile goes too.
  while (!subsystems_.empty()) {
    std::unique_ptr<Subsystem> last = std::move(subsystems_.back());
    subsystems_.pop_back();
    std::erase_if(frameOrder_, [&](const Placed& p) { return p.subsystem == last.get(); });
    last.reset();
  }
  g_current = previous_;
}

Application& Application::current() {
  assert(g_current && "no Application is alive");
  return *g_current;
}

Application* Application::currentOrNull() {
  return g_current;
}

void Application::adopt(std::unique_ptr<Subsystem> subsystem, SubsystemOrder order) {
  // After those of the same place, so that they keep the order they were made in.
  auto at = std::upper_bound(frameOrder_.begin(), frameOrder_.end(), order,
                             [](SubsystemOrder o, const Placed& p) { return o < p.order; });
  frameOrder_.insert(at, {order, subsystem.get()});
  subsystems_.push_back(std::move(subsystem));
}

template <class Hook>
void Application::eachSubsystem(Hook&& hook) {
  for (std::size_t i = 0; i < frameOrder_.size(); ++i) {
    Subsystem* s = frameOrder_[i].subsystem;
    hook(*s);
    // A subsystem made by the hook may have gone in before this one, moving it on: the new one
    // waits for the next pass.
    while (i < frameOrder_.size() && frameOrder_[i].subsystem != s) ++i;
  }
}

void Application::reportHookFailure(Component& component, const char* what) {
  Log::error("a hook of a component on \"" + component.sceneObject().name() + "\" failed: " + what);
}

void Application::tick(std::vector<Component*> Scene::*list, void (Component::*hook)()) {
  const auto& scenes = scenes_.scenes();
  for (std::size_t s = 0; s < scenes.size(); ++s) {
    std::vector<Component*>& components = (*scenes[s]).*list;
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i];
      if (c && c->live_) {
        // A throwing hook is a bug, but one component must not stop the game; the try costs
        // nothing until something throws.
        try {
          (c->*hook)();
        } catch (const std::exception& e) {
          reportHookFailure(*c, e.what());
        }
      }
    }
  }
}

void Application::step(double realSeconds) {
  // The loop measured the whole absence: the game must not live through it at once.
  if (returning_ && !inBackground_) {
    realSeconds = std::min(realSeconds, kReturnFrameSeconds);
    returning_ = false;
  }
  inFrame_ = true;
  eachSubsystem([](Subsystem& s) { s.onInput(); });          // 1
  time_.beginFrame(realSeconds);                             // 2
  scenes_.update();                                          // 3
  runStarts();                                               // 4
  runPhysicsSteps();                                         // 5
  eachSubsystem([](Subsystem& s) { s.onPointerEvents(); });  // 6
  tick(&Scene::frameTicks_, &Component::onFrameTick);        // 7
  routines_.resumeFrame();                                   // 8
  eachSubsystem([this](Subsystem& s) {                       // 9
    s.onTweens(time_.deltaTime(), time_.unscaledDeltaTime());
  });
  tick(&Scene::lateTicks_, &Component::onLateTick);   // 10
  eachSubsystem([](Subsystem& s) { s.onRender(); });  // 11
  routines_.resumeEndOfFrame();                       // 12
  sweepDestroyed();
  scenes_.flushDeferredLoads();
  for (const auto& scene : scenes_.scenes()) scene->compactTickLists();
  inFrame_ = false;
}

void Application::runPhysicsSteps() {
  const int steps = time_.takePhysicsSteps();
  for (int n = 0; n < steps; ++n) {
    time_.setInPhysicsStep(true);
    tick(&Scene::physicsTicks_, &Component::onPhysicsTick);
    routines_.resumePhysicsTick();
    eachSubsystem([this](Subsystem& s) { s.onPhysicsStep(time_.fixedDeltaTime()); });
    time_.setInPhysicsStep(false);
  }
}

void Application::queueStart(Component& component) {
  pendingStarts_.push_back(component.handle());
}

void Application::runStarts() {
  auto pending = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (ObjectHandle h : pending) {
    auto* c = static_cast<Component*>(Object::resolve(h));
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;  // a disabled one is queued again when enabled
    c->started_ = true;
    if (c->ticks_.start) {
      // What a component finds wrong as it starts is mostly authoring: said once, with the file.
      LogSourceScope source(c->object_->logSource());
      try {
        c->onStart();
      } catch (const std::exception& e) {
        reportHookFailure(*c, e.what());
      }
    }
    if (!c->destroyed_ && !c->dying_) c->scene().registerTicks(*c);
  }
}

void Application::destroy(Object& object) {
  if (auto* c = dynamic_cast<Component*>(&object)) {
    if (&c->transform() == c) {
      Log::error("cannot destroy the transform of \"" + c->sceneObject().name() +
                 "\"; destroy the object instead");
      return;
    }
    c->destroying_ = true;
  } else if (auto* o = dynamic_cast<SceneObject*>(&object)) {
    // Every component of the subtree is on its way out from now on.
    o->visit(true, [](const SceneObject& node) {
      for (const auto& component : node.components()) component->destroying_ = true;
      return true;
    });
  } else {
    Log::error("cannot destroy \"" + object.name() + "\": only scene objects and components are");
    return;
  }
  pendingDestroys_.push_back(object.handle());
}

void Application::destroyImmediate(Object& object) {
  if (auto* o = dynamic_cast<SceneObject*>(&object)) {
    o->scene().destroyObjectNow(*o);
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    if (&c->transform() == c) {
      Log::error("cannot destroy the transform of \"" + c->sceneObject().name() + "\"");
      return;
    }
    c->scene().destroyComponentNow(*c);
  } else {
    Log::error("cannot destroy \"" + object.name() + "\": only scene objects and components are");
  }
}

void Application::sweepDestroyed() {
  for (int round = 0; round < kMaxDestroyRounds && !pendingDestroys_.empty(); ++round) {
    auto pending = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (ObjectHandle h : pending)
      if (Object* o = Object::resolve(h)) destroyImmediate(*o);
  }
}

void Application::notifySceneUnloading(Scene& scene) {
  eachSubsystem([&](Subsystem& s) { s.onSceneUnloading(scene); });
}

void Application::setInBackground(bool away) {
  if (away == inBackground_) return;
  inBackground_ = away;
  if (away) ++backgroundEntries_;
  returning_ = true;
  time_.setHeld(away);
  eachSubsystem([&](Subsystem& s) { s.onBackground(away); });
}

void Application::notifyLayerChanged(SceneObject& object, int oldLayer) {
  eachSubsystem([&](Subsystem& s) { s.onLayerChanged(object, oldLayer); });
}

}  // namespace engine
