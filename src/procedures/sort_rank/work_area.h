// Working memory for the arrays of one sort.
//
// The arrays are taken from one block that is mapped apart, aligned to 2 MiB and offered to the
// system for large pages: when the system grants them, the first use of the block costs one
// page fault for each 2 MiB instead of one for each 4 KiB page, which is most of the time of a
// sort of a few thousand cases on a system where a fault is dear. Without large pages the block
// is ordinary memory. The pieces are handed out in order and freed together with the area.
//
// Exports: WorkArea.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

namespace korvel {

class WorkArea {
 public:
  // An area of at least bytes bytes, uninitialised. Throws std::bad_alloc as new does when the
  // memory cannot be had.
  explicit WorkArea(std::size_t bytes);
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;
  ~WorkArea();

  // The next count values of the area, uninitialised; the area must have room for them
  // (bytes_for counts what a piece needs).
  template <typename T>
  std::span<T> take(std::size_t count) {
    static_assert(std::is_trivially_default_constructible_v<T> && alignof(T) <= PIECE_ALIGNMENT);
    std::byte* piece = start_ + used_;
    used_ += bytes_for<T>(count);
    return {reinterpret_cast<T*>(piece), count};
  }
  // The room a piece of count values takes, alignment included.
  template <typename T>
  static constexpr std::size_t bytes_for(std::size_t count) {
    return (count * sizeof(T) + PIECE_ALIGNMENT - 1) / PIECE_ALIGNMENT * PIECE_ALIGNMENT;
  }

 private:
  static constexpr std::size_t PIECE_ALIGNMENT = 64;

  std::byte* start_ = nullptr;
  std::size_t used_ = 0;
  void* mapping_ = nullptr;  // the whole mapping, unaligned; null when start_ is heap memory
  std::size_t mapping_size_ = 0;
  std::unique_ptr<std::byte[]> heap_;  // when the block could not be mapped
};

}  // namespace korvel
