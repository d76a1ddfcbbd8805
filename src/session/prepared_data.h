// The data a family of commands prepares from the input data file and keeps from one of its
// commands to the next: the model commands' tables, the series command's work area. The session
// holds one such object at a time, of the family's own type; the command loop drops it when a
// command reads the data its own way or prepares them for another family.
//
// Exports: PreparedData, prepared_data.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace korvel {

// The base of each family's prepared data; the session knows nothing more of it.
struct PreparedData {
  PreparedData() = default;
  PreparedData(const PreparedData&) = default;
  PreparedData& operator=(const PreparedData&) = default;
  virtual ~PreparedData() = default;
};

// The prepared data of type T that slot holds; when it holds nothing or another family's data,
// a new T made from args takes its place.
template <class T, class... Args>
T& prepared_data(std::unique_ptr<PreparedData>& slot, Args&&... args) {
  static_assert(std::is_base_of_v<PreparedData, T>);
  if (auto* held = dynamic_cast<T*>(slot.get())) return *held;
  slot = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T&>(*slot);
}

}  // namespace korvel
