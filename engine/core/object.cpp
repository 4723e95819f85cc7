/*
 * Gives each Object a slot and generation in one shared table at construction, and resolves
 * handles by comparing generations. Releasing a slot raises its generation before the slot is
 * reused, so older handles to it read as null.
 */
#include "engine/core/object.hpp"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// All objects live on the main thread, so one plain table serves every ref.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
  std::vector<std::uint32_t> free;
  std::uint64_t nextInstanceId = 1;

  ObjectHandle acquire(Object* object) {
    std::uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
  }

  void release(ObjectHandle handle) {
    // Generation 0 marks an empty handle, which makes a second release, such as the destructor's
    // after `retireHandle`, do nothing.
    if (handle.generation == 0 || handle.slot >= slots.size()) return;
    Slot& slot = slots[handle.slot];
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    // Releasing {5, 1} moves slot 5 to generation 2, so its next owner gets {5, 2} and the old
    // handle no longer matches. A wrap to 0 skips to 1, since 0 means no object.
    if (++slot.generation == 0) slot.generation = 1;
    free.push_back(handle.slot);
  }
};

SlotTable& table() {
  // Never deleted, so objects destroyed during static teardown can still release their slots.
  static SlotTable* instance = new SlotTable();  // outlives every static object
  return *instance;
}

}  // namespace

Object::Object() : handle_(table().acquire(this)), instanceId_(table().nextInstanceId++) {}

Object::Object(std::string name) : Object() {
  name_ = std::move(name);
}

Object::~Object() {
  retireHandle();
}

void Object::retireHandle() {
  table().release(handle_);
  handle_ = {};
}

bool Object::isAlive(ObjectHandle handle) {
  return resolve(handle) != nullptr;
}

Object* Object::resolve(ObjectHandle handle) {
  auto& slots = table().slots;
  if (handle.generation == 0 || handle.slot >= slots.size()) return nullptr;
  const Slot& slot = slots[handle.slot];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace engine
