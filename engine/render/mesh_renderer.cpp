/*
 * Turns the object's pose, mesh and material into one mesh draw for the current view.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/render/matrix.hpp"

namespace engine::render {

void MeshRenderer::draw(DrawContext& ctx) {
  const Mesh* m = mesh.get();
  if (!m || m->indices().empty()) return;
  const Transform::Pose& pose = transform().worldPose();
  MeshDraw draw;
  draw.mesh = m;
  draw.model = Mat4::trs(pose.position, pose.rotation, pose.scale);
  const ViewDraw& view = ctx.view();
  // Measured along the view direction, so it is negative behind the view position.
  draw.viewDepth = Vec3::dot(pose.position - view.position, view.forward);
  const Material* mat = sharedMaterial();
  if (mat) {
    draw.color = mat->color;
    draw.shader = mat->shader;
  } else {
    draw.color = Color::fromHex(0xff00ff);
    draw.shader = MaterialShader::Unlit;
  }
  // Alpha counts only where the material blends: a non-blending one at alpha 0 still draws.
  if (draw.color.a <= 0 && (!mat || mat->blends())) return;  // faded out entirely
  ctx.addMesh(draw, mat && mat->blends());
}

}  // namespace engine::render
