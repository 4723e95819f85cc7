/// An asset holding an ordered list of items.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/event.hpp"
#include "game/variables/variable_traits.hpp"

namespace common::variables {

/// Items keep the order they were authored or added in; duplicates are allowed. Items compare as
/// variable values do (objects by identity, a destroyed object as null).
template <class T>
class Collection : public engine::Asset {
 public:
  using ItemType = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  std::size_t Count() const { return _items.size(); }

  /// Appends `item`.
  void Add(T item) {
    _items.push_back(item);
    EventItemAdded.invoke(item);
  }

  /// Removes the first item equal to `item`; false (and nothing changed) when there is none.
  bool Remove(T item) {
    auto it = std::find_if(_items.begin(), _items.end(),
                           [&](const T& x) { return VariableTraits<T>::equal(x, item); });
    if (it == _items.end()) return false;
    _items.erase(it);
    EventItemRemoved.invoke(item);
    return true;
  }

  const_iterator begin() const { return _items.begin(); }
  const_iterator end() const { return _items.end(); }

  static void reflect(engine::TypeInfo<Collection>& t) { t.field("_items", &Collection::_items); }

 protected:
  std::vector<T> _items;

 private:
  // Listeners get the collection's own copy of the item, which stays valid if they edit the list.
  engine::Event<const T&> EventItemAdded;
  engine::Event<const T&> EventItemRemoved;
};

}  // namespace common::variables
