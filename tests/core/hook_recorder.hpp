/// A component that writes every lifecycle hook it gets into a shared log, for the core's tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"

namespace test {

/// Lines of the form "<who>.<hook>", in the order the hooks ran.
struct HookLog {
  std::vector<std::string> lines;

  void add(std::string line) { lines.push_back(std::move(line)); }
  /// The lines so far, and a fresh start.
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class Recorder : public engine::Component {
 public:
  Recorder(HookLog& log, std::string who) : log_(log), who_(std::move(who)) {}

  /// Extra work done inside a hook, after its line is logged.
  std::function<void(Recorder&)> onCreateDo, onFrameDo, onLateDo;

  void onCreate() override {
    log("create");
    if (onCreateDo) onCreateDo(*this);
  }
  void onEnable() override { log("enable"); }
  void onStart() override { log("start"); }
  void onPhysicsTick() override { log("physics"); }
  void onFrameTick() override {
    log("frame");
    if (onFrameDo) onFrameDo(*this);
  }
  void onLateTick() override {
    log("late");
    if (onLateDo) onLateDo(*this);
  }
  void onDisable() override { log("disable"); }
  void onDestroy() override { log("destroy"); }

  const std::string& who() const { return who_; }

 private:
  void log(const char* hook) { log_.add(who_ + "." + hook); }

  HookLog& log_;
  std::string who_;
};

}  // namespace test
