/// The type registry: what content files may create, the fields they may set and the methods
/// authored events may call.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"

namespace engine {

class TypeDescriptor;

enum class TypeKind { Component, Asset, Record };

/// What a persistent call's method takes.
enum class ArgKind { None, Bool, Int, Float, String, Object };

namespace detail {
/// Gives `into` the fields and methods of its base class described by `from`; `toBase` turns a
/// pointer to the derived type into one to the base.
void inheritMembers(TypeDescriptor& into, const TypeDescriptor& from, void* (*toBase)(void*));
}  // namespace detail

/// One field that content files may set. Most fields are a member read by the codec of its type
/// (one reader per field type, shared by every class); fields with their own reader and the
/// fields taken over from a base class go through a function object.
struct FieldInfo {
  std::string name;

  /// Reads `value` into the field of `self` (a pointer to the described type).
  void read(void* self, const Json& value, ReadContext& ctx) const {
    if (readAt_)
      readAt_(static_cast<char*>(self) + offset_, value, ctx);
    else
      readWith_(self, value, ctx);
  }

 private:
  template <class T>
  friend class TypeInfo;
  friend void detail::inheritMembers(TypeDescriptor&, const TypeDescriptor&, void* (*)(void*));
  void (*readAt_)(void* field, const Json& value, ReadContext& ctx) = nullptr;
  std::ptrdiff_t offset_ = 0;  ///< of the member in the described type
  std::function<void(void* self, const Json& value, ReadContext& ctx)> readWith_;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  /// Calls the method on `self` (a pointer to the described type); false when `arg` does not
  /// convert to the parameter.
  bool invoke(void* self, const MethodArg& a) const {
    return call_ ? call_(*this, self, a) : callWith_(self, a);
  }
  /// For `ArgKind::Object`: whether `object` fits the parameter (null always does), and the
  /// parameter's type, so that a wrong object is an error when the file loads.
  bool (*accepts)(Object* object) = nullptr;
  std::type_index argType = typeid(void);

 private:
  template <class T>
  friend class TypeInfo;
  friend void detail::inheritMembers(TypeDescriptor&, const TypeDescriptor&, void* (*)(void*));
  /// One caller per class and signature, with the member function pointer kept in `fn_`; the
  /// methods taken over from a base class go through `callWith_`.
  bool (*call_)(const MethodInfo& self, void* object, const MethodArg& a) = nullptr;
  alignas(std::max_align_t) unsigned char fn_[2 * sizeof(void*)] = {};
  std::function<bool(void* self, const MethodArg& a)> callWith_;
};

/// The run-time description of one type.
class TypeDescriptor {
 public:
  std::string name;  ///< the name content files use; empty for types that are only described
  std::type_index type = typeid(void);
  TypeKind kind = TypeKind::Record;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  /// For components: a new instance, and which hooks it overrides.
  std::unique_ptr<Component> (*makeComponent)() = nullptr;
  TickMask ticks;
  /// For assets: a new instance.
  std::unique_ptr<Asset> (*makeAsset)() = nullptr;
  /// The object as a pointer to the described type, or null when it is not one.
  void* (*cast)(Object*) = nullptr;

  const FieldInfo* findField(std::string_view field) const;
  std::vector<const MethodInfo*> findMethods(std::string_view method) const;
  /// True when `object` is of this type (or derives from it).
  bool isInstance(Object* object) const { return cast && object && cast(object); }
};

namespace detail {
template <class T>
concept Reflected = requires {
  &T::reflect;
};

template <class A>
struct ArgFrom {
  using D = std::remove_cvref_t<A>;
  static constexpr ArgKind kind() {
    if constexpr (std::is_same_v<D, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>)
      return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
      return ArgKind::String;
    else
      return ArgKind::Object;
  }
  static std::optional<D> get(const MethodArg& a);
};

template <class U>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using type = U;
};

/// The object type behind a pointer or `Ref` parameter.
template <class D>
struct ObjectParam {
  using type = void;
};
template <class U>
struct ObjectParam<U*> {
  using type = std::remove_cv_t<U>;
};
template <class U>
struct ObjectParam<Ref<U>> {
  using type = std::remove_cv_t<U>;
};

/// Reads a field of type `M` at `field`: one instance per field type, whatever class holds it.
template <class M>
void readFieldAt(void* field, const Json& value, ReadContext& ctx) {
  FieldCodec<M>::read(*static_cast<M*>(field), value, ctx);
}

template <class A>
std::optional<typename ArgFrom<A>::D> ArgFrom<A>::get(const MethodArg& a) {
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return std::nullopt;
  } else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) {
    if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
    if (auto* f = std::get_if<float>(&a)) {
      if (!(*f > -2147483648.f && *f < 2147483648.f)) return std::nullopt;  // also NaN
      return static_cast<D>(static_cast<int>(*f));
    }
    if (auto* b = std::get_if<bool>(&a)) return static_cast<D>(*b ? 1 : 0);
    return std::nullopt;
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&a)) return static_cast<D>(*f);
    if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
    return std::nullopt;
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    if (auto* s = std::get_if<std::string>(&a)) return D(*s);
    return std::nullopt;
  } else if constexpr (std::is_pointer_v<D>) {
    using U = std::remove_pointer_t<D>;
    if (auto* r = std::get_if<Ref<Object>>(&a)) {
      // An object of another type is refused, not passed on as null.
      U* typed = dynamic_cast<U*>(r->get());
      if (r->get() && !typed) return std::nullopt;
      return typed;
    }
    if (std::holds_alternative<std::monostate>(a)) return static_cast<D>(nullptr);
    return std::nullopt;
  } else if constexpr (IsRef<D>::value) {
    using U = typename IsRef<D>::type;
    if (auto* r = std::get_if<Ref<Object>>(&a)) {
      U* typed = dynamic_cast<U*>(r->get());
      if (r->get() && !typed) return std::nullopt;
      return Ref<U>(typed);
    }
    if (std::holds_alternative<std::monostate>(a)) return Ref<U>();
    return std::nullopt;
  } else {
    static_assert(sizeof(D) == 0, "unsupported method parameter type");
  }
}
}  // namespace detail

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  /// The description of `T`, built from `T::reflect` on first use.
  template <class T>
  TypeDescriptor& describe();
  /// Makes `T` creatable from content under `name` (a component or an asset type).
  template <class T>
  const TypeDescriptor& add(std::string name);

  const TypeDescriptor* find(std::string_view name) const;
  /// The description of `type` if it has one.
  const TypeDescriptor* find(std::type_index type) const;
  /// The description of the object's most derived registered type.
  const TypeDescriptor* of(const Object& object) const;
  template <class T>
  const TypeDescriptor* of() const {
    auto it = byType_.find(typeid(T));
    return it == byType_.end() ? nullptr : it->second.get();
  }
  std::vector<const TypeDescriptor*> all() const;

 private:
  // The parts of describe() and add() that do not depend on the type, compiled once.
  TypeDescriptor* findMutable(std::type_index type);
  TypeDescriptor& create(std::type_index type, TypeKind kind);
  void giveName(TypeDescriptor& d, std::string name);

  std::unordered_map<std::type_index, std::unique_ptr<TypeDescriptor>> byType_;
  std::unordered_map<std::string, TypeDescriptor*> byName_;
};

/// The builder handed to `T::reflect`.
template <class T>
class TypeInfo {
 public:
  explicit TypeInfo(TypeDescriptor& d) : d_(d) {}

  /// A field read from the JSON key `name` into `member`.
  template <class M, class C>
  TypeInfo& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    // A data member pointer holds the member's offset in the object (the Itanium C++ ABI, which
    // GCC and Clang follow everywhere), so one reader per field type serves every class.
    M T::*own = member;
    static_assert(sizeof(own) == sizeof(std::ptrdiff_t));
    FieldInfo f;
    f.name = std::move(name);
    f.readAt_ = &detail::readFieldAt<M>;
    f.offset_ = std::bit_cast<std::ptrdiff_t>(own);
    d_.fields.push_back(std::move(f));
    return *this;
  }
  /// A field with its own reader.
  TypeInfo& custom(std::string name, std::function<void(T&, const Json&, ReadContext&)> read) {
    FieldInfo f;
    f.name = std::move(name);
    f.readWith_ = [read = std::move(read)](void* self, const Json& j, ReadContext& ctx) {
      read(*static_cast<T*>(self), j, ctx);
    };
    d_.fields.push_back(std::move(f));
    return *this;
  }
  /// A method that authored events may call. Name the parameter types to pick an overload:
  /// `t.method<int>("Add", &IntVariable::Add)`.
  template <class... A, class R, class C>
  TypeInfo& method(std::string name, R (C::*fn)(A...)) {
    addMethod<A...>(std::move(name), fn);
    return *this;
  }
  template <class... A, class R, class C>
  TypeInfo& method(std::string name, R (C::*fn)(A...) const) {
    addMethod<A...>(std::move(name), fn);
    return *this;
  }
  /// Takes over the fields and methods of the base class `B`.
  template <class B>
  TypeInfo& base() {
    static_assert(std::is_base_of_v<B, T>);
    detail::inheritMembers(d_, TypeRegistry::instance().describe<B>(), [](void* self) -> void* {
      return static_cast<B*>(static_cast<T*>(self));
    });
    return *this;
  }

 private:
  template <class Fn, class... A>
  static bool callMethod(const MethodInfo& m, void* self, const MethodArg& a) {
    Fn fn;
    std::memcpy(&fn, m.fn_, sizeof fn);
    if constexpr (sizeof...(A) == 0) {
      (static_cast<T*>(self)->*fn)();
      return true;
    } else {
      using Arg = std::tuple_element_t<0, std::tuple<A...>>;
      auto value = detail::ArgFrom<Arg>::get(a);
      if (!value) return false;
      (static_cast<T*>(self)->*fn)(*value);
      return true;
    }
  }

  template <class... A, class Fn>
  void addMethod(std::string name, Fn fn) {
    static_assert(sizeof...(A) <= 1, "authored events pass at most one argument");
    static_assert(sizeof(Fn) <= sizeof(MethodInfo::fn_));
    MethodInfo info;
    info.name = std::move(name);
    info.call_ = &callMethod<Fn, A...>;
    std::memcpy(info.fn_, &fn, sizeof fn);
    if constexpr (sizeof...(A) == 1) {
      using Arg = std::tuple_element_t<0, std::tuple<A...>>;
      info.arg = detail::ArgFrom<Arg>::kind();
      if constexpr (detail::ArgFrom<Arg>::kind() == ArgKind::Object) {
        info.accepts = [](Object* o) {
          return detail::ArgFrom<Arg>::get(MethodArg{Ref<Object>(o)}).has_value();
        };
        info.argType = typeid(typename detail::ObjectParam<typename detail::ArgFrom<Arg>::D>::type);
      }
    }
    d_.methods.push_back(std::move(info));
  }

  TypeDescriptor& d_;
};

template <class T>
TypeDescriptor& TypeRegistry::describe() {
  if (TypeDescriptor* known = findMutable(typeid(T))) return *known;
  TypeKind kind = TypeKind::Record;
  if constexpr (std::is_base_of_v<Component, T>)
    kind = TypeKind::Component;
  else if constexpr (std::is_base_of_v<Asset, T>)
    kind = TypeKind::Asset;
  TypeDescriptor& d = create(typeid(T), kind);
  if constexpr (std::is_base_of_v<Object, T>)
    d.cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
  if constexpr (detail::Reflected<T>) {
    TypeInfo<T> info(d);
    T::reflect(info);
  }
  return d;
}

template <class T>
const TypeDescriptor& TypeRegistry::add(std::string name) {
  TypeDescriptor& d = describe<T>();
  if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                !std::is_abstract_v<T>) {
    static_assert(alignof(T) <= 64, "components are placed on cache lines (component_pool.hpp)");
    d.makeComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    d.ticks = Component::tickMaskOf<T>();
  }
  if constexpr (std::is_base_of_v<Asset, T> && std::is_default_constructible_v<T> &&
                !std::is_abstract_v<T>)
    d.makeAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
  giveName(d, std::move(name));
  return d;
}

}  // namespace engine

/// Registers `T` under `Name` when the program starts: `ENGINE_REGISTER(FakeEnemy, "FakeEnemy");`
/// For types of a program's own sources (a test's fixtures); the engine and the game register
/// theirs explicitly (`engine/engine_types.hpp`, `game/game_types.hpp`), since a static library's
/// unreferenced objects, and their initialisers, never reach the program.
#define ENGINE_REGISTER(T, Name) ENGINE_REGISTER_AT(T, Name, __COUNTER__)
#define ENGINE_REGISTER_AT(T, Name, N) ENGINE_REGISTER_AT2(T, Name, N)
#define ENGINE_REGISTER_AT2(T, Name, N)              \
  namespace {                                        \
  const bool engineRegistered##N = [] {              \
    ::engine::TypeRegistry::instance().add<T>(Name); \
    return true;                                     \
  }();                                               \
  }
