// Sections:
//   The world: WorldHooks (Box2D's callbacks), the constructor and destructor
//   Settings: loadSettings(), readSettings() of physics.json, gravity
//   Filtering: layer and pair ignores, shouldCollide(), refilter()
//   Registration: add/remove of bodies, colliders and joints, groundBody()
//   Recording (inside Box2D's step or its destroy calls): beginTouch(), endTouch(), queueBegin()
//   The step: beforeStep(), afterStep(), onPhysicsStep()
//   Delivery: deliver(), deliverOne(); last, registerContentInstaller()

#include "engine/physics2d/physics2d.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/field_codec.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/core/application.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/contact2d.hpp"
#include "engine/physics2d/detail/box2d_util.hpp"
#include "engine/physics2d/hinge_joint2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"

namespace engine::physics2d {
namespace {
// A delivery pass that keeps growing (callbacks switching colliders off and on without end) is
// cut here rather than hanging the frame.
constexpr std::size_t kMaxMessagesPerDelivery = 1u << 20;
constexpr const char* kSettingsFile = "physics.json";

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}
}  // namespace

// --- The world -------------------------------------------------------------------------------

SceneObject* Contact2D::otherObject() const {
  Collider2D* other = otherCollider.get();
  return other ? &other->sceneObject() : nullptr;
}

namespace detail {
/// Box2D's callbacks. They only record: the world is locked while they run.
class WorldHooks final : public b2ContactListener,
                         public b2ContactFilter,
                         public b2DestructionListener {
 public:
  explicit WorldHooks(Physics2D& physics) : physics_(physics) {}

  void BeginContact(b2Contact* contact) override { physics_.beginTouch(contact); }
  void EndContact(b2Contact* contact) override { physics_.endTouch(contact); }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider2D* ca = colliderOf(a);
    Collider2D* cb = colliderOf(b);
    return !ca || !cb || physics_.shouldCollide(*ca, *cb);
  }
  void SayGoodbye(b2Joint* joint) override { physics_.jointDestroyed(joint); }
  void SayGoodbye(b2Fixture* fixture) override { physics_.fixtureDestroyed(fixture); }

 private:
  Physics2D& physics_;
};
}  // namespace detail

std::size_t Physics2D::PairHash::operator()(const PairKey& k) const {
  return static_cast<std::size_t>(mix(k.a * 0x9e3779b97f4a7c15ull + k.b));
}

Physics2D::PairKey Physics2D::keyOf(const Collider2D& a, const Collider2D& b) {
  const std::uint64_t x = a.instanceId(), y = b.instanceId();
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

Physics2D::Physics2D(Application& app)
    : Subsystem(app),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      hooks_(std::make_unique<detail::WorldHooks>(*this)) {
  collisionMasks_.fill(kAllLayers);
  world_->SetContactListener(hooks_.get());
  world_->SetContactFilter(hooks_.get());
  world_->SetDestructionListener(hooks_.get());
}

Physics2D::~Physics2D() {
  // Components normally leave before the world; any still attached must not touch it later.
  for (RigidBody2D* b : bodies_) {
    b->body_ = nullptr;
    b->physics_ = nullptr;
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->body_ = c->ownBody_ = nullptr;
    c->physics_ = nullptr;
  }
  for (HingeJoint2D* j : joints_) {
    j->joint_ = nullptr;
    j->physics_ = nullptr;
  }
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_.reset();
}

// --- Settings --------------------------------------------------------------------------------

bool Physics2D::loadSettings(const std::string& file, const std::string& shownName) {
  nlohmann::json document;
  if (!readJsonFile(file, shownName, document)) return false;
  ReadContext ctx(shownName, nullptr);
  readSettings(document, ctx);
  return ctx.errorCount() == 0;
}

void Physics2D::readSettings(const nlohmann::json& document, ReadContext& ctx) {
  if (!document.is_object()) {
    ctx.expected("{\"layers\": {...}, \"ignore\": [...], ...}", document);
    return;
  }
  for (auto it = document.begin(); it != document.end(); ++it) {
    const std::string& key = it.key();
    if (key == "gravity" || key == "velocityIterations" || key == "positionIterations" ||
        key == "layers" || key == "ignore")
      continue;
    auto scope = ctx.at(key);
    ctx.error("unknown key of the physics settings");
  }
  if (document.contains("gravity")) {
    auto scope = ctx.at("gravity");
    Vec2 g = gravity();
    FieldCodec<Vec2>::read(g, document["gravity"], ctx);
    setGravity(g);
  }
  for (const char* key : {"velocityIterations", "positionIterations"}) {
    if (!document.contains(key)) continue;
    auto scope = ctx.at(key);
    int value = 0;
    const std::size_t before = ctx.errorCount();
    FieldCodec<int>::read(value, document[key], ctx);
    if (ctx.errorCount() != before) continue;
    if (value < 1 || value > 100) {
      ctx.expected("an integer from 1 to 100", document[key]);
      continue;
    }
    (key[0] == 'v' ? velocityIterations_ : positionIterations_) = value;
  }
  if (document.contains("layers")) {
    auto scope = ctx.at("layers");
    const auto& layers = document["layers"];
    if (!layers.is_object()) {
      ctx.expected("{\"LayerName\": index, ...}", layers);
    } else {
      for (auto it = layers.begin(); it != layers.end(); ++it) {
        auto item = ctx.at(it.key());
        const auto& index = it.value();
        if (!index.is_number_unsigned() || index.get<std::uint64_t>() >= Layers::kCount) {
          ctx.expected("a layer index from 0 to 31", index);
          continue;
        }
        const int layer = static_cast<int>(index.get<std::uint64_t>());
        const int existing = Layers::nameToLayer(it.key());
        if (it.key().empty()) {
          ctx.error("a layer needs a name");
        } else if (existing >= 0 && existing != layer) {
          ctx.error("the name is already given to layer " + std::to_string(existing));
        } else {
          Layers::define(layer, it.key());
        }
      }
    }
  }
  if (document.contains("ignore")) {
    auto scope = ctx.at("ignore");
    const auto& pairs = document["ignore"];
    if (!pairs.is_array()) {
      ctx.expected("a list of [\"LayerA\", \"LayerB\"] pairs", pairs);
      return;
    }
    std::array<unsigned, 32> masks;
    masks.fill(kAllLayers);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      auto item = ctx.at(i);
      const auto& pair = pairs[i];
      if (!pair.is_array() || pair.size() != 2) {
        ctx.expected("a pair of layer names [\"LayerA\", \"LayerB\"]", pair);
        continue;
      }
      int layer[2] = {-1, -1};
      for (std::size_t k = 0; k < 2; ++k) {
        auto side = ctx.at(k);
        if (!pair[k].is_string())
          ctx.expected("a layer name", pair[k]);
        else if ((layer[k] = Layers::nameToLayer(pair[k].get<std::string>())) < 0)
          ctx.error("unknown layer \"" + pair[k].get<std::string>() + "\"");
      }
      if (layer[0] < 0 || layer[1] < 0) continue;
      masks[layer[0]] &= ~(1u << layer[1]);
      masks[layer[1]] &= ~(1u << layer[0]);
    }
    collisionMasks_ = masks;
    refilterAll();
  }
}

Vec2 Physics2D::gravity() const {
  return detail::fromB2(world_->GetGravity());
}

void Physics2D::setGravity(Vec2 gravity) {
  if (!detail::isFinite(gravity)) {
    Log::error("Physics2D: gravity must be finite");
    return;
  }
  world_->SetGravity(detail::toB2(gravity));
}

// --- Filtering -------------------------------------------------------------------------------

bool Physics2D::getIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return ((collisionMasks_[a] >> b) & 1u) == 0;
}

void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Log::error("Physics2D::ignoreLayerCollision: layers are 0..31, got " + std::to_string(a) +
               " and " + std::to_string(b));
    return;
  }
  if (getIgnoreLayerCollision(a, b) == ignore) return;
  if (ignore) {
    collisionMasks_[a] &= ~(1u << b);
    collisionMasks_[b] &= ~(1u << a);
  } else {
    collisionMasks_[a] |= 1u << b;
    collisionMasks_[b] |= 1u << a;
  }
  refilterAll();
}

unsigned Physics2D::collisionMask(int layer) const {
  return layer >= 0 && layer < 32 ? collisionMasks_[layer] : 0u;
}

bool Physics2D::shouldCollide(const Collider2D& a, const Collider2D& b) const {
  const int la = a.sceneObject().layer(), lb = b.sceneObject().layer();
  if (((collisionMasks_[la] >> lb) & 1u) == 0) return false;
  if (a.ignoredPairs_ > 0 && b.ignoredPairs_ > 0 && ignoredPairs_.count(keyOf(a, b))) return false;
  return true;
}

void Physics2D::ignoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  if (&a == &b) return;
  const PairKey key = keyOf(a, b);
  if (ignore) {
    if (!ignoredPairs_.insert(key).second) return;
    ++a.ignoredPairs_;
    ++b.ignoredPairs_;
  } else {
    if (ignoredPairs_.erase(key) == 0) return;
    --a.ignoredPairs_;
    --b.ignoredPairs_;
  }
  refilter(a);
  // b's contacts with a were handled through a's; b's fixtures still need Box2D's filter flag
  // so that a new contact may be made after un-ignoring.
  for (b2Fixture* f : b.fixtures_) f->Refilter();
}

bool Physics2D::getIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
  return a.ignoredPairs_ > 0 && b.ignoredPairs_ > 0 && ignoredPairs_.count(keyOf(a, b)) != 0;
}

void Physics2D::forgetCollider(Collider2D& collider) {
  if (collider.ignoredPairs_ == 0) return;
  const std::uint64_t id = collider.instanceId();
  // The partners' counts only gate a lookup; a stale count costs a lookup, never a wrong answer.
  std::erase_if(ignoredPairs_, [id](const PairKey& k) { return k.a == id || k.b == id; });
  collider.ignoredPairs_ = 0;
}

void Physics2D::refilter(Collider2D& collider) {
  for (b2Fixture* f : collider.fixtures_) f->Refilter();
  if (!collider.body_) return;
  // Box2D drops refused contacts only in its next step; end them now so that no message and no
  // push comes from a pair that is already refused.
  for (b2ContactEdge* e = collider.body_->GetContactList(); e; e = e->next) {
    b2Contact* contact = e->contact;
    Collider2D* a = detail::colliderOf(contact->GetFixtureA());
    Collider2D* b = detail::colliderOf(contact->GetFixtureB());
    if (!a || !b || (a != &collider && b != &collider) || !contact->IsTouching()) continue;
    const bool early = endedEarly_.count(contact) != 0;
    const bool should = shouldCollide(*a, *b);
    if (!should && !early) {
      endedEarly_.insert(contact);
      contact->SetEnabled(false);
      auto it = pairs_.find(keyOf(*a, *b));
      if (it != pairs_.end() && --it->second.touching <= 0) {
        queueEnd(it->second);
        pairs_.erase(it);
      }
    } else if (should && early) {
      endedEarly_.erase(contact);
      beginTouch(contact);
    }
  }
}

void Physics2D::refilterAll() {
  for (std::size_t i = 0; i < colliders_.size(); ++i) refilter(*colliders_[i]);
}

void Physics2D::onLayerChanged(SceneObject& object, int /*oldLayer*/) {
  for (Collider2D* c : object.getComponents<Collider2D>())
    if (c->isInWorld()) refilter(*c);
}

// --- Registration ----------------------------------------------------------------------------

namespace {
// Swap-removal keeps the lists dense; each item knows its place (reached through `index`, a
// member the lists' owner may touch).
template <class T>
void addTo(std::vector<T*>& list, T& item, std::size_t T::*index) {
  item.*index = list.size();
  list.push_back(&item);
}
template <class T>
void removeFrom(std::vector<T*>& list, T& item, std::size_t T::*index) {
  const std::size_t at = item.*index;
  if (at >= list.size() || list[at] != &item) return;
  list[at] = list.back();
  list[at]->*index = at;
  list.pop_back();
  item.*index = static_cast<std::size_t>(-1);
}
}  // namespace

void Physics2D::addBody(RigidBody2D& body) {
  addTo(bodies_, body, &RigidBody2D::index_);
  stepStartVelocities_.push_back(body.velocity_);  // the velocity the body was made with
}
void Physics2D::removeBody(RigidBody2D& body) {
  const std::size_t at = body.index_;
  if (at >= bodies_.size() || bodies_[at] != &body) return;
  removeFrom(bodies_, body, &RigidBody2D::index_);
  stepStartVelocities_[at] = stepStartVelocities_.back();  // moved as the list moved it
  stepStartVelocities_.pop_back();
}
void Physics2D::addCollider(Collider2D& collider) {
  addTo(colliders_, collider, &Collider2D::index_);
  colliderChecks_.emplace_back();
  colliderChanged(collider);
}
void Physics2D::removeCollider(Collider2D& collider) {
  const std::size_t at = collider.index_;
  if (at >= colliders_.size() || colliders_[at] != &collider) return;
  removeFrom(colliders_, collider, &Collider2D::index_);
  colliderChecks_[at] = colliderChecks_.back();  // moved as the list moved it
  colliderChecks_.pop_back();
}
void Physics2D::colliderChanged(const Collider2D& collider) {
  const std::size_t at = collider.index_;
  if (at >= colliders_.size() || colliders_[at] != &collider) return;
  colliderChecks_[at] = {collider.transform_, collider.syncedScale_, collider.ownBody_ != nullptr};
}
void Physics2D::addJoint(HingeJoint2D& joint) {
  addTo(joints_, joint, &HingeJoint2D::index_);
}
void Physics2D::removeJoint(HingeJoint2D& joint) {
  removeFrom(joints_, joint, &HingeJoint2D::index_);
}

void Physics2D::jointDestroyed(b2Joint* joint) {
  // The joint went with one of its bodies; the hinge makes it again when both exist.
  if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer))
    hinge->joint_ = nullptr;
}

void Physics2D::fixtureDestroyed(b2Fixture* fixture) {
  if (Collider2D* c = detail::colliderOf(fixture)) std::erase(c->fixtures_, fixture);
}

b2Body* Physics2D::groundBody() {
  if (!ground_) {
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_->CreateBody(&def);
  }
  return ground_;
}

// --- Recording (inside Box2D's step or its destroy calls) ------------------------------------

void Physics2D::beginTouch(b2Contact* contact) {
  Collider2D* ca = detail::colliderOf(contact->GetFixtureA());
  Collider2D* cb = detail::colliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  auto [it, inserted] = pairs_.try_emplace(keyOf(*ca, *cb));
  PairRecord& record = it->second;
  if (inserted) {
    const bool aFirst = ca->instanceId() < cb->instanceId();
    record.a = aFirst ? ca : cb;
    record.b = aFirst ? cb : ca;
  }
  if (record.touching++ > 0) return;
  if (record.endPending) {
    // One segment let go and another took over within the step: the pair never stopped touching.
    record.endPending = false;
    return;
  }
  queueBegin(contact, *record.a, *record.b);
}

void Physics2D::endTouch(b2Contact* contact) {
  if (!endedEarly_.empty() && endedEarly_.erase(contact)) return;
  Collider2D* ca = detail::colliderOf(contact->GetFixtureA());
  Collider2D* cb = detail::colliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  auto it = pairs_.find(keyOf(*ca, *cb));
  if (it == pairs_.end()) return;
  PairRecord& record = it->second;
  if (--record.touching > 0) return;
  record.touching = 0;
  if (stepping_) {
    record.endPending = true;
    endCandidates_.push_back(it->first);
    return;
  }
  queueEnd(record);
  pairs_.erase(it);
}

void Physics2D::queueBegin(b2Contact* contact, Collider2D& a, Collider2D& b) {
  Message m;
  m.begin = true;
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  m.trigger = fa->IsSensor() || fb->IsSensor();
  m.a = &a;
  m.b = &b;
  RigidBody2D* ra = a.attachedRigidbody();
  RigidBody2D* rb = b.attachedRigidbody();
  m.velocityA = stepStartVelocity(ra);
  m.velocityB = stepStartVelocity(rb);
  if (!m.trigger) {
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    m.pointCount = std::clamp(contact->GetManifold()->pointCount, 0, 2);
    // Box2D's normal points from fixture A to fixture B; ours from a to b.
    const bool flipped = detail::colliderOf(fa) != &a;
    m.normal = detail::fromB2(world.normal) * (flipped ? -1.f : 1.f);
    for (int i = 0; i < m.pointCount; ++i) {
      m.points[i] = detail::fromB2(world.points[i]);
      m.separations[i] = world.separations[i];
    }
  }
  events_.push_back(m);
}

Vec2 Physics2D::stepStartVelocity(const RigidBody2D* body) const {
  // A collider's body is in the list while they are attached; anything else has no step.
  if (!body || body->index_ >= bodies_.size() || bodies_[body->index_] != body) return {};
  return stepStartVelocities_[body->index_];
}

void Physics2D::queueEnd(const PairRecord& record) {
  Message m;
  m.begin = false;
  m.a = record.a;
  m.b = record.b;
  Collider2D* a = record.a.get();
  Collider2D* b = record.b.get();
  if (!a || !b) return;  // gone already: nobody to tell
  m.trigger = a->isTrigger() || b->isTrigger();
  RigidBody2D* ra = a->attachedRigidbody();
  RigidBody2D* rb = b->attachedRigidbody();
  m.velocityA = ra ? ra->velocity() : Vec2{};
  m.velocityB = rb ? rb->velocity() : Vec2{};
  events_.push_back(m);
}

// --- The step --------------------------------------------------------------------------------

void Physics2D::beforeStep(float step) {
  for (std::size_t i = 0; i < joints_.size(); ++i)
    if (!joints_[i]->joint_) joints_[i]->tryCreate();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    RigidBody2D* body = bodies_[i];
    // Transforms nobody touched since the last exchange (nearly all) cost no call.
    if (body->transform_->poseStamp() != body->syncedStamp_) body->pushTransform();
    if (body->hasMovePosition_ || body->hasMoveRotation_) body->applyPendingMove(step);
    stepStartVelocities_[i] = detail::fromB2(body->body_->GetLinearVelocity());
  }
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const ColliderCheck& check = colliderChecks_[i];
    if (check.ownBody) colliders_[i]->syncStaticBody();
    // A scaled object scales its shapes (a punch-scaled fighter grows its circle).
    const Transform& t = *check.transform;
    if ((t.parent() ? t.lossyScale() : t.localScale()) != check.scale) colliders_[i]->reshape();
  }
}

void Physics2D::afterStep() {
  for (RigidBody2D* body : bodies_) {
    if (body->bodyType_ != BodyType2D::Static && body->body_->IsAwake()) body->pullTransform();
    if (body->moveActive_) body->finishPendingMove();
  }
  for (const PairKey& key : endCandidates_) {
    auto it = pairs_.find(key);
    if (it == pairs_.end() || !it->second.endPending || it->second.touching > 0) continue;
    queueEnd(it->second);
    pairs_.erase(it);
  }
  endCandidates_.clear();
}

void Physics2D::onPhysicsStep(float step) {
  beforeStep(step);
  stepping_ = true;
  world_->Step(step, velocityIterations_, positionIterations_);
  stepping_ = false;
  afterStep();
  deliver();
}

// --- Delivery --------------------------------------------------------------------------------

void Physics2D::deliver() {
  if (delivering_ || events_.empty()) return;
  delivering_ = true;
  // Callbacks may queue more (the ends of contacts they switch off); those follow in this pass.
  std::size_t i = 0;
  for (; i < events_.size() && i < kMaxMessagesPerDelivery; ++i) {
    const Message message = events_[i];  // a copy: the list may grow under us
    deliverOne(message);
  }
  if (i < events_.size())
    Log::error("Physics2D: contact callbacks keep making new contact messages; " +
               std::to_string(events_.size() - i) + " dropped");
  events_.clear();
  delivering_ = false;
}

void Physics2D::deliverOne(const Message& m) {
  if (!m.a.get() || !m.b.get()) return;
  // Both views are taken before any callback runs, so that a callback that moves a body does not
  // change what the other side is told.
  Contact2D views[2];
  for (int side = 0; side < 2; ++side) {
    Contact2D& c = views[side];
    Collider2D* self = side == 0 ? m.a.get() : m.b.get();
    Collider2D* other = side == 0 ? m.b.get() : m.a.get();
    c.collider = self;
    c.otherCollider = other;
    c.rigidbody = self->attachedRigidbody();
    c.otherRigidbody = other->attachedRigidbody();
    c.relativeVelocity = side == 0 ? m.velocityA - m.velocityB : m.velocityB - m.velocityA;
    c.contactCount = m.pointCount;
    const Vec2 normal = side == 0 ? -m.normal : m.normal;  // from the other towards this one
    for (int i = 0; i < m.pointCount; ++i) c.contacts[i] = {m.points[i], normal, m.separations[i]};
  }
  for (int side = 0; side < 2; ++side) {
    Collider2D* self = side == 0 ? m.a.get() : m.b.get();
    if (!self || !(side == 0 ? m.b.get() : m.a.get())) return;
    targets_.clear();
    for (const auto& component : self->sceneObject().components())
      targets_.push_back(component->handle());
    RigidBody2D* body = self->attachedRigidbody();
    if (body && &body->sceneObject() != &self->sceneObject())
      for (const auto& component : body->sceneObject().components())
        targets_.push_back(component->handle());
    // deliverOne never runs inside itself (deliver is guarded), so the scratch list holds.
    for (std::size_t t = 0; t < targets_.size(); ++t) {
      const ObjectHandle h = targets_[t];
      Collider2D* a = m.a.get();
      Collider2D* b = m.b.get();
      if (!a || !b) return;  // a callback destroyed one of the pair: the message is over
      auto* c = static_cast<Component*>(Object::resolve(h));
      if (!c || !c->isActiveAndEnabled()) continue;
      Collider2D& other = side == 0 ? *b : *a;
      if (m.trigger) {
        if (m.begin)
          c->onTriggerBegin(other);
        else
          c->onTriggerEnd(other);
      } else {
        if (m.begin)
          c->onContactBegin(views[side]);
        else
          c->onContactEnd(views[side]);
      }
    }
  }
}

// The physics layers are known before any scene file names them.
void Physics2D::registerContentInstaller() {
  addContentInstaller([](Application& app) {
    Physics2D& physics = app.subsystem<Physics2D>();
    const AssetDatabase* assets = app.findSubsystem<AssetDatabase>();
    const std::string dir = assets ? assets->contentDir() : app.config().contentDir;
    const std::string file = (std::filesystem::path(dir) / kSettingsFile).string();
    std::error_code ec;
    // A content folder without the file keeps the defaults (every layer collides).
    if (!std::filesystem::is_regular_file(file, ec)) return;
    physics.loadSettings(file, assets ? assets->displayName(file) : file);
  });
}

}  // namespace engine::physics2d
