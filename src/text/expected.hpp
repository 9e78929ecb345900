// The one shape in which the core says that something failed: a value, or the reason it is missing.
// It follows std::expected, which the clang of the fuzz build cannot compile yet; when it can, this
// header becomes two aliases.
#pragma once

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace plimo {

template <class E>
class Unexpected {
 public:
  explicit Unexpected(E error) : m_error(std::move(error)) {}
  E& error() & { return m_error; }
  E&& error() && { return std::move(m_error); }

 private:
  E m_error;
};

template <class E>
Unexpected(E) -> Unexpected<E>;

// [[nodiscard]] on the type makes every function that returns one a function whose caller must look.
template <class T, class E>
class [[nodiscard]] Expected {
 public:
  Expected()
    requires std::is_default_constructible_v<T>
      : m_state(std::in_place_index<0>) {}
  Expected(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
  template <class G>
  Expected(Unexpected<G> failure) : m_state(std::in_place_index<1>, std::move(failure).error()) {}

  bool has_value() const { return m_state.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { return Held(); }
  const T& value() const& { return Held(); }
  T&& value() && { return std::move(Held()); }
  T& operator*() & { return Held(); }
  const T& operator*() const& { return Held(); }
  T* operator->() { return &Held(); }
  const T* operator->() const { return &Held(); }

  const E& error() const {
    assert(!has_value());
    return std::get<1>(m_state);
  }

 private:
  T& Held() {
    assert(has_value());
    return std::get<0>(m_state);
  }
  const T& Held() const {
    assert(has_value());
    return std::get<0>(m_state);
  }

  std::variant<T, E> m_state;
};

// A step that returns nothing when it works.
template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  Expected() = default;
  template <class G>
  Expected(Unexpected<G> failure) : m_error(std::move(failure).error()) {}

  bool has_value() const { return !m_error.has_value(); }
  explicit operator bool() const { return has_value(); }

  const E& error() const {
    assert(m_error.has_value());
    return *m_error;
  }

 private:
  std::optional<E> m_error;
};

}  // namespace plimo
