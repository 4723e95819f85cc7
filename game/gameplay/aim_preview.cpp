/*
 * Turns a dash forecast into marks under enemies and a bent aim line. Each show() replaces the
 * stored forecast and reuses a pool of mark objects that grows on demand; hide() switches them
 * off, and destruction of the component removes them.
 */
#include "game/gameplay/aim_preview.hpp"

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_visuals.hpp"

namespace project {

engine::Vec2 AimPreview::show(engine::Vec2 dir, float speed) {
  const auto* player = getComponent<PlayerController>();
  if (!player) return transform().position().xy();
  forecast_ = forecastDash(*player, dir, speed);
  std::size_t n = 0;
  // Marks are taken from the front of the pool, slashed enemies first, then the one that stops the
  // dash.
  for (const EnemyController* e : forecast_.slashed)
    if (engine::SceneObject* m = mark(n++)) place(*m, *e, false);
  if (forecast_.stoppedBy)
    if (engine::SceneObject* m = mark(n++)) place(*m, *forecast_.stoppedBy, true);
  // Marks left over from a longer forecast go dark: after four marks, a forecast needing two hides
  // indices 2 and 3.
  for (std::size_t i = n; i < marks_.size(); ++i)
    if (marks_[i]) marks_[i]->setActive(false);
  shown_ = static_cast<int>(n);
  // The line bends where the dash would bounce; it starts at the player, the path's first point.
  if (auto* vis = getComponent<PlayerVisuals>(); vis && forecast_.path.size() >= 2)
    vis->showLine(std::vector<engine::Vec2>(forecast_.path.begin() + 1, forecast_.path.end()));
  return forecast_.end;
}

// The marks stay pooled for the next aim; the aim line is not touched here.
void AimPreview::hide() {
  for (const auto& m : marks_)
    if (m) m->setActive(false);
  shown_ = 0;
  forecast_ = {};
}

void AimPreview::onDisable() {
  hide();
}

void AimPreview::onDestroy() {
  // The marks are separate scene objects, so they are destroyed explicitly.
  for (const auto& m : marks_)
    if (m) app().destroy(*m);
  marks_.clear();
}

engine::SceneObject* AimPreview::mark(std::size_t i) {
  while (marks_.size() <= i) {
    engine::SceneObject& o = scene().createObject("Aim Mark");
    auto& r = o.addComponent<engine::render::MeshRenderer>();
    r.mesh = mesh;
    o.setActive(false);
    marks_.emplace_back(&o);
  }
  return marks_[i].get();
}

void AimPreview::place(engine::SceneObject& m, const EnemyController& enemy, bool warning) {
  const engine::Vec3 at = enemy.transform().position();
  m.transform().setPosition({at.x, at.y, markDepth});
  const float s = markSize * std::abs(enemy.transform().lossyScale().x);
  // An enemy at scale 0.5 with markSize 2.2 gets a mark of 1.1; abs() keeps a mirrored enemy from
  // flipping it.
  m.transform().setLocalScale({s, s, 1});
  if (auto* r = m.getComponent<engine::render::MeshRenderer>())
    r->setSharedMaterial(warning ? warningMark.get() : slashMark.get());
  m.setActive(true);
}

}  // namespace project
