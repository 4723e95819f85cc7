// Sections:
//   Objects and components: ActivationHold, readTransform(), readObjectHeader(), readComponents()
//   Templates: buildTemplate(), readOverrides()
//   Scene files: readSceneObjects()
//   Instantiating: place(), instantiateInto(), instantiate(), replaceInstance()

#include "engine/assets/scene_reader.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/field_codec.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/component.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_source.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace engine {

// Turns a parsed JSON document into live objects of a scene, and does the same for templates,
// which are documents of the same shape. readSceneObjects() makes the objects entry by entry, then
// links parents, then runs the deferred references. An entry that names a template goes through
// buildTemplate(), which calls readSceneObjects() again with a context of its own, so ids stay
// local to each file. Activation is held throughout, so hooks wait until objects are complete. The
// instantiate functions and replaceInstance() put a hold of their own around buildTemplate() to
// place the new root before its hooks run.
struct InstanceRecord {
  std::string file;  // the scene file, for error lines
  // The list as the entry gave it, targeted overrides included; replaceInstance() picks from it.
  Json overrides;
};
namespace {
// Templates within templates, this deep at most (a template that contains itself is caught on its
// own; this bounds long chains of different ones).
constexpr std::size_t kMaxTemplateDepth = 16;

// --- Objects and components ------------------------------------------------------------------

/// Holds the scene's activation while a file is read, and releases it however the reading ends,
/// so that one bad file cannot leave the scene without hooks for good.
class ActivationHold {
 public:
  // `roots` is a function and not a list because the objects do not exist yet when the hold
  // begins; it is called at release.
  ActivationHold(Scene& scene, std::function<std::vector<SceneObject*>()> roots)
      : scene_(scene), roots_(std::move(roots)) {
    scene_.holdActivation();
  }
  // Calls `roots_` here, so whatever it captures by reference must be declared before the hold and
  // thus destroyed after it.
  ~ActivationHold() { scene_.releaseActivation(roots_()); }
  // A copy would release the same hold a second time.
  ActivationHold(const ActivationHold&) = delete;
  ActivationHold& operator=(const ActivationHold&) = delete;

 private:
  Scene& scene_;
  std::function<std::vector<SceneObject*>()> roots_;
};

/// An object id: an integer that fits in 64 bits (a larger one must not wrap onto another id).
std::optional<std::int64_t> idOf(const Json& j) {
  // Must come before the signed test: is_number_integer() is true for unsigned values too, and
  // reading 9223372036854775808 (2^63) as signed would wrap to a negative id. Here it yields no
  // id.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (!std::in_range<std::int64_t>(u)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  // Reached by negative integers. A number written as 5.0 is a float to the library and gives no
  // id.
  if (j.is_number_integer()) return j.get<std::int64_t>();
  return std::nullopt;
}

/// The objects of `created` that ended up without a parent.
std::vector<SceneObject*> rootsOf(const std::vector<SceneObject*>& created) {
  std::vector<SceneObject*> roots;
  // `created` holds null for skipped entries. Of a template instance it holds just the root, so
  // the objects inside the template are not looked at here.
  for (SceneObject* o : created)
    if (o && !o->transform().parent()) roots.push_back(o);
  return roots;
}

// Changes just the parts that are present. On a template instance the transform already has the
// template's values, so an entry with "position" alone keeps the template's rotation and scale.
void readTransform(Transform& t, const Json& json, ReadContext& ctx) {
  auto scope = ctx.at("transform");
  if (!json.is_object()) {
    ctx.expected("{\"position\", \"rotation\", \"scale\"}", json);
    return;
  }
  // The result is ignored on purpose of reading on: an unknown key costs an error line, and the
  // known keys still apply.
  checkKeys(json, {"position", "rotation", "scale"}, ctx, "a transform");
  if (json.contains("position")) {
    auto s = ctx.at("position");
    Vec3 p = t.localPosition();
    FieldCodec<Vec3>::read(p, json["position"], ctx);
    t.setLocalPosition(p);
  }
  if (json.contains("rotation")) {
    auto s = ctx.at("rotation");
    Quat q = t.localRotation();
    FieldCodec<Quat>::read(q, json["rotation"], ctx);
    t.setLocalRotation(q);
  }
  if (json.contains("scale")) {
    auto s = ctx.at("scale");
    const Json& v = json["scale"];
    // One number scales all three axes alike: "scale": 2 gives {2, 2, 2}. A number that does not
    // fit a float is reported and leaves the scale as it was.
    if (v.is_number()) {
      float k = 1;
      if (detail::toFloat(v, k))
        t.setLocalScale({k, k, k});
      else
        ctx.expected("a number within the range of a float", v);
    } else {
      Vec3 sc = t.localScale();
      FieldCodec<Vec3>::read(sc, v, ctx);
      t.setLocalScale(sc);
    }
  }
}

/// name, tag, layer and active: shared by plain objects and template instances.
void readObjectHeader(SceneObject& object, const Json& entry, ReadContext& ctx) {
  // Each value starts from what the object has now, so an absent key keeps the default of a plain
  // object or the template's value of an instance.
  if (entry.contains("name")) {
    auto s = ctx.at("name");
    std::string name = object.name();
    FieldCodec<std::string>::read(name, entry["name"], ctx);
    object.setName(std::move(name));
  }
  if (entry.contains("tag")) {
    auto s = ctx.at("tag");
    std::string tag = object.tag();
    FieldCodec<std::string>::read(tag, entry["tag"], ctx);
    object.setTag(std::move(tag));
  }
  if (entry.contains("layer")) {
    auto s = ctx.at("layer");
    const Json& layer = entry["layer"];
    if (layer.is_string()) {
      // A negative index means that no layer has this name; the object then keeps its layer.
      int index = Layers::nameToLayer(layer.get<std::string>());
      if (index < 0)
        ctx.error("unknown layer \"" + layer.get<std::string>() + "\"");
      else
        object.setLayer(index);
    } else if (layer.is_number_unsigned() &&
               layer.get<std::uint64_t>() < std::uint64_t{Layers::kCount}) {
      // The range was compared in 64 bits before this cast, so 4294967296 is refused instead of
      // being cut down to layer 0. Negative numbers are not unsigned and end in the error below.
      object.setLayer(static_cast<int>(layer.get<std::uint64_t>()));
    } else {
      ctx.expected("a layer name or a number 0..31", layer);
    }
  }
  if (entry.contains("active")) {
    auto s = ctx.at("active");
    bool active = object.activeSelf();
    FieldCodec<bool>::read(active, entry["active"], ctx);
    object.setActive(active);
  }
}

void readComponents(SceneObject& object, const Json& list, ReadContext& ctx) {
  auto scope = ctx.at("components");
  if (!list.is_array()) {
    ctx.expected("a list of components", list);
    return;
  }
  // A bad entry is reported and skipped; the components after it are still read.
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto item = ctx.at(i);
    const Json& entry = list[i];
    // The order matters: operator[] on a const Json requires the key to exist, so contains() has
    // to be asked first.
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      ctx.expected("{\"type\": \"ComponentName\", ...fields}", entry);
      continue;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const TypeDescriptor* type = TypeRegistry::instance().find(typeName);
    // The registry also knows types that are not components, and a component type may have no
    // factory; both are reported as unknown.
    if (!type || type->kind != TypeKind::Component || !type->makeComponent) {
      auto s = ctx.at("type");
      ctx.error("unknown component type \"" + typeName + "\"");
      continue;
    }
    std::unique_ptr<Component> component = type->makeComponent();
    Component& c = *component;
    // "type" and "enabled" are named here because this function handles them itself; they are not
    // looked for among the type's fields.
    detail::readRecord(type->cast(&c), *type, entry, ctx, {"type", "enabled"});
    if (entry.contains("enabled")) {
      auto s = ctx.at("enabled");
      bool enabled = true;
      FieldCodec<bool>::read(enabled, entry["enabled"], ctx);
      c.setEnabled(enabled);
    }
    // Ownership passes to the object last, once the fields and the enabled flag are set, so the
    // object receives a component that has been read in full.
    object.addComponent(std::move(component), type->ticks);
  }
}

// --- Templates -------------------------------------------------------------------------------

const std::shared_ptr<LogSource>& logSourceOf(Template& tmpl) {
  // Made at the first use and kept in the template, so that all its instances report through the
  // same source.
  if (!tmpl.logSource) tmpl.logSource = std::make_shared<LogSource>(tmpl.file);
  return tmpl.logSource;
}

/// Builds one instance of `tmpl` (roots only; the caller parents it). `ids` receives the
/// template's own object ids, for overrides.
SceneObject* buildTemplate(Scene& scene, Template& tmpl,
                           std::unordered_map<std::int64_t, SceneObject*>* ids,
                           ReadContext& outer) {
  // Templates are compared by address. If A holds B and B holds A, the chain is [A, B] when A
  // comes up again, and that inner A is refused.
  const auto& chain = outer.templateChain;
  if (std::find(chain.begin(), chain.end(), &tmpl) != chain.end()) {
    outer.error("the template \"" + tmpl.path() + "\" contains itself");
    return nullptr;
  }
  // Chain sizes 0 to 15 pass, so 16 templates can be nested and the 17th is refused.
  if (chain.size() >= kMaxTemplateDepth) {
    outer.error("templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep");
    return nullptr;
  }
  // A fresh context gives the template its own id table and pending references; equal ids in the
  // outer file or in another instance do not clash.
  ReadContext ctx(tmpl.file, outer.assets(), logSourceOf(tmpl));
  // A copy, so the entry added below ends with this call: two instances of one template side by
  // side are not taken for nesting.
  ctx.templateChain = chain;
  ctx.templateChain.push_back(&tmpl);
  // On return the template's own parents are linked and its fixups have run, so the outer file's
  // overrides are applied to a finished instance.
  std::vector<SceneObject*> roots = readSceneObjects(scene, tmpl.document(), ctx);
  // Also the case when the document is malformed or each of its entries was skipped; the details
  // were logged through the template's source, and this line names the place that used it.
  if (roots.empty()) {
    outer.error("the template \"" + tmpl.path() + "\" has no objects");
    return nullptr;
  }
  if (roots.size() > 1) {
    ctx.error("a template has exactly one root object; the others are put under the first");
    for (std::size_t i = 1; i < roots.size(); ++i)
      roots[i]->transform().setParent(&roots[0]->transform(), false);
  }
  roots[0]->setOrigin(&tmpl);
  // Copied out because `ctx` ends with this function. After nested templates the table still holds
  // just this template's own ids.
  if (ids) *ids = ctx.objects;
  return roots[0];
}

// `ids` are the template's, and serve to find targets; `ctx` belongs to the file that holds the
// overrides, so errors and deferred work go there.
void readOverrides(const Json& list, const std::unordered_map<std::int64_t, SceneObject*>& ids,
                   SceneObject& root, ReadContext& ctx) {
  auto scope = ctx.at("overrides");
  if (!list.is_array()) {
    ctx.expected("a list of overrides", list);
    return;
  }
  // A field read twice before the file's references resolve would leave the first read's
  // pending references pointing into a list that the second one replaced.
  std::set<std::pair<const Component*, std::string>> overridden;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto item = ctx.at(i);
    const Json& o = list[i];
    if (!o.is_object()) {
      ctx.expected("{\"target\": id, \"component\": \"Type\", \"fields\": {...}}", o);
      continue;
    }
    checkKeys(o, {"target", "component", "fields", "name", "tag", "layer", "active"}, ctx,
              "an override");
    // Without "target" the override is for the root of the instance.
    SceneObject* target = &root;
    if (o.contains("target")) {
      auto s = ctx.at("target");
      const Json& id = o["target"];
      const auto localId = idOf(id);
      // A value that is no id and an id the template lacks both end at ids.end(), and share one
      // error.
      auto found = localId ? ids.find(*localId) : ids.end();
      if (found == ids.end()) {
        ctx.expected("the id of an object of the template", id);
        continue;
      }
      target = found->second;
    }
    // Applied before the fields are checked, so {"target": 3, "name": "Lid"} is a complete
    // override without a component.
    readObjectHeader(*target, o, ctx);
    if (!o.contains("fields")) continue;
    if (!o.contains("component") || !o["component"].is_string()) {
      ctx.error("an override of fields names its \"component\"");
      continue;
    }
    const std::string typeName = o["component"].get<std::string>();
    Component* component = detail::findComponentByTypeName(*target, typeName);
    const TypeDescriptor* type = component ? TypeRegistry::instance().of(*component) : nullptr;
    if (!component || !type) {
      auto s = ctx.at("component");
      ctx.error("object \"" + target->name() + "\" has no component \"" + typeName + "\"");
      continue;
    }
    auto s = ctx.at("fields");
    const Json& fields = o["fields"];
    if (!fields.is_object()) {
      ctx.expected("an object of fields", fields);
      continue;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      auto field = ctx.at(it.key());
      // The first override of a field wins. If two entries set "speed" on the same component, the
      // second is reported and skipped, while its other fields are still read.
      if (!overridden.emplace(component, it.key()).second) {
        ctx.error("this field of " + typeName + " is already overridden in this instance");
        continue;
      }
      // Tested before the type's fields, since the flag belongs to the component itself.
      if (it.key() == "enabled") {
        bool enabled = component->enabled();
        FieldCodec<bool>::read(enabled, it.value(), ctx);
        component->setEnabled(enabled);
      } else if (const FieldInfo* info = type->findField(it.key())) {
        info->read(type->cast(component), it.value(), ctx);
      } else {
        ctx.error("unknown field of " + (type->name.empty() ? typeName : type->name));
      }
    }
  }
}
}  // namespace

// --- Scene files -----------------------------------------------------------------------------

std::vector<SceneObject*> readSceneObjects(Scene& scene, const Json& document, ReadContext& ctx) {
  std::vector<SceneObject*> created;  // by entry; null for skipped entries
  // Same index as `created`. Ids are kept instead of pointers because a parent may stand later in
  // the file than its child.
  std::vector<std::optional<std::int64_t>> parents;
  if (!document.is_object() || !document.contains("objects")) {
    // Not `?:` with a Json made on the spot: that would copy the whole document.
    if (document.is_object())
      ctx.error("expected {\"objects\": [...]}, got no \"objects\"");
    else
      ctx.expected("{\"objects\": [...]}", document);
    return {};
  }
  if (document.is_object())
    for (auto it = document.begin(); it != document.end(); ++it)
      if (it.key() != "objects") {
        auto s = ctx.at(it.key());
        ctx.error("unknown key of a scene file");
      }
  const Json& objects = document["objects"];
  auto listScope = ctx.at("objects");
  if (!objects.is_array()) {
    ctx.expected("a list of objects", objects);
    return {};
  }
  // Declared after `created`, which the function captures by reference and reads when the hold
  // ends. The early returns above happen before anything is created and need no hold.
  ActivationHold hold(scene, [&created] { return rootsOf(created); });
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto item = ctx.at(i);
    const Json& entry = objects[i];
    // Both lists grow before any `continue`, so index i means the same entry in each of them.
    created.push_back(nullptr);
    parents.emplace_back();
    if (!entry.is_object()) {
      ctx.expected("an object {\"id\", \"name\", \"components\", ...}", entry);
      continue;
    }
    SceneObject* object = nullptr;
    if (entry.contains("template")) {
      checkKeys(
          entry,
          {"id", "template", "name", "tag", "layer", "active", "parent", "transform", "overrides"},
          ctx, "a template instance");
      std::unordered_map<std::int64_t, SceneObject*> ids;
      {
        // The inner block ends this scope early: errors of loading and building say
        // "objects[2].template", those of the header and transform below do not.
        auto s = ctx.at("template");
        const Json& path = entry["template"];
        Template* tmpl = nullptr;
        if (!path.is_string())
          ctx.expected("a template path", path);
        else if (Object* asset = detail::loadAssetRef(path.get<std::string>(), ctx))
          if (!(tmpl = dynamic_cast<Template*>(asset)))
            ctx.error("expected a template, got the " + detail::describeObject(*asset));
        if (tmpl) object = buildTemplate(scene, *tmpl, &ids, ctx);
      }
      if (!object) continue;
      // Entered before the rest of the entry is read, so the object counts among the roots at
      // release even if later values are wrong.
      created.back() = object;
      readObjectHeader(*object, entry, ctx);
      if (entry.contains("transform")) readTransform(object->transform(), entry["transform"], ctx);
      if (entry.contains("overrides")) {
        readOverrides(entry["overrides"], ids, *object, ctx);
        // Keeps a copy of the JSON, independent of the document's lifetime, for replaceInstance()
        // to apply to another template.
        object->setInstanceRecord(
            std::make_shared<const InstanceRecord>(InstanceRecord{ctx.file(), entry["overrides"]}));
      }
    } else {
      checkKeys(entry,
                {"id", "name", "tag", "layer", "active", "parent", "transform", "components"}, ctx,
                "an object");
      object = &scene.createObject("SceneObject");
      // Set before the components are read and added. The objects of a template instance got their
      // template's source in the nested read.
      object->setLogSource(ctx.logSource());
      created.back() = object;
      readObjectHeader(*object, entry, ctx);
      if (entry.contains("transform")) readTransform(object->transform(), entry["transform"], ctx);
      if (entry.contains("components")) readComponents(*object, entry["components"], ctx);
    }
    // For a template instance the id stands for its root; the ids inside the template are not
    // visible to this file.
    if (entry.contains("id")) {
      auto s = ctx.at("id");
      const auto id = idOf(entry["id"]);
      if (!id)
        ctx.expected("an integer id", entry["id"]);
      else if (!ctx.objects.emplace(*id, object).second)
        ctx.error("the id " + std::to_string(*id) + " is used twice");
    }
    // An explicit null is the same as no parent.
    if (entry.contains("parent") && !entry["parent"].is_null()) {
      auto s = ctx.at("parent");
      parents.back() = idOf(entry["parent"]);
      if (!parents.back()) ctx.expected("the id of the parent object", entry["parent"]);
    }
  }
  // Parents in file order, so that children keep their file order among siblings.
  for (std::size_t i = 0; i < created.size(); ++i) {
    if (!created[i] || !parents[i]) continue;
    auto found = ctx.objects.find(*parents[i]);
    // Self-parenting is caught here to give it a message of its own.
    if (found == ctx.objects.end() || found->second == created[i]) {
      auto item = ctx.at(i);
      auto s = ctx.at("parent");
      ctx.error(found == ctx.objects.end()
                    ? "no parent object with id " + std::to_string(*parents[i]) + " in this file"
                    : std::string("an object cannot be its own parent"));
      parents[i].reset();
      continue;
    }
    // Refuses cycles. If A names B and B names A, A goes under B first; then A is found to lie
    // inside B, so B's link is reported and B stays a root.
    if (found->second->transform().isChildOf(created[i]->transform())) {
      auto item = ctx.at(i);
      auto s = ctx.at("parent");
      ctx.error("the parent " + std::to_string(*parents[i]) + " lies inside this object");
      parents[i].reset();
      continue;
    }
    created[i]->transform().setParent(&found->second->transform(), false);
  }
  // Ids and parents of the whole file are settled by now, and the hold is still on, so the
  // deferred work is done before any hook runs.
  ctx.runFixups();
  return rootsOf(created);  // the hold's release runs their hooks
}

// --- Instantiating ---------------------------------------------------------------------------

namespace {
SceneObject* place(Scene& scene, Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  ReadContext ctx(tmpl.file, Application::current().findSubsystem<AssetDatabase>(),
                  logSourceOf(tmpl));
  SceneObject* root = nullptr;
  // Surrounds the hold taken inside readSceneObjects(), so the object is parented and positioned
  // before this one is released. `root` is read at release; if the build failed it is null and the
  // list is empty.
  ActivationHold hold(scene, [&root] {
    return root ? std::vector<SceneObject*>{root} : std::vector<SceneObject*>{};
  });
  root = buildTemplate(scene, tmpl, nullptr, ctx);
  if (root) {
    // The parent comes first because the position and rotation below are not the local ones and
    // have to hold under that parent.
    if (parent) root->transform().setParent(parent, false);
    // Replaces the position the template gives its root; the template's scale stays.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
  }
  return root;
}
}  // namespace

SceneObject* instantiateInto(Scene& scene, Template& tmpl, Vec3 position, Quat rotation) {
  return place(scene, tmpl, position, rotation, nullptr);
}

// The spawner just tells which scene to use; the new object does not become its child.
SceneObject* instantiate(Template& tmpl, const Component& spawner, Vec3 position, Quat rotation) {
  return place(spawner.scene(), tmpl, position, rotation, nullptr);
}

SceneObject* instantiate(Template& tmpl, Vec3 position, Quat rotation, Transform& parent) {
  return place(parent.sceneObject().scene(), tmpl, position, rotation, &parent);
}

SceneObject* replaceInstance(SceneObject& instance, Template& tmpl) {
  Scene& scene = instance.scene();
  // Sharing ownership keeps the record alive past the old instance; the new root takes it over
  // below.
  const std::shared_ptr<const InstanceRecord> record = instance.instanceRecord();
  // With a record, errors name the scene file the overrides came from; without one, the template's
  // file.
  ReadContext ctx(record ? record->file : tmpl.file,
                  Application::current().findSubsystem<AssetDatabase>());
  Transform& old = instance.transform();
  // Off before the new one's hooks run (and outside the hold, so that its components hear it):
  // nothing may find two of them.
  const bool wasActive = instance.activeSelf();
  instance.setActive(false);
  SceneObject* root = nullptr;
  {
    ActivationHold hold(scene, [&root] {
      return root ? std::vector<SceneObject*>{root} : std::vector<SceneObject*>{};
    });
    std::unordered_map<std::int64_t, SceneObject*> ids;
    root = buildTemplate(scene, tmpl, &ids, ctx);
    if (root) {
      if (Transform* parent = old.parent()) {
        root->transform().setParent(parent, false);
        // Right behind the old one: if that is at 2, the new one goes to 3 and moves up to 2 once
        // the old one is gone.
        root->transform().setSiblingIndex(old.siblingIndex() + 1);
      }
      // The scale is not copied, so it comes from the new template.
      root->transform().setLocalPosition(old.localPosition());
      root->transform().setLocalRotation(old.localRotation());
      // Taken from the object as it is now, which includes changes made since loading. The root
      // overrides read below may set them again.
      root->setName(instance.name());
      root->setTag(instance.tag());
      root->setLayer(instance.layer());
      if (record && record->overrides.is_array()) {
        // The old template's object ids mean nothing in the new one: only root overrides carry.
        Json rootOnly = Json::array();
        for (const Json& o : record->overrides)
          if (!o.is_object() || !o.contains("target")) rootOnly.push_back(o);
        readOverrides(rootOnly, ids, *root, ctx);
        // The full record is kept, with the targeted overrides that were left out here, so a later
        // replacement starts from the same list.
        root->setInstanceRecord(record);
      }
      // Runs what the overrides deferred, while the hold still keeps the hooks back.
      ctx.runFixups();
    }
  }
  if (!root) {
    // A failed build leaves the old instance in place, as active as it was before.
    instance.setActive(wasActive);
    return nullptr;
  }
  // Comes last, as the old instance supplied the parent, transform and names above and had to
  // survive a failed build.
  Application::current().destroy(instance);
  return root;
}

}  // namespace engine
