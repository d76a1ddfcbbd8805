// One block of working memory that the system may back with large pages.
#include "procedures/sort_rank/work_area.h"

#include <sys/mman.h>

#include <cstdint>

namespace korvel {
namespace {

constexpr std::size_t LARGE_PAGE = std::size_t{2} << 20;

std::size_t round_up(std::size_t n, std::size_t unit) {
  return (n + unit - 1) / unit * unit;
}

}  // namespace

WorkArea::WorkArea(std::size_t bytes) {
  const std::size_t size = round_up(bytes == 0 ? 1 : bytes, LARGE_PAGE);
  // One large page more than needed, so that an aligned block lies inside.
  void* mapping = ::mmap(nullptr, size + LARGE_PAGE, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    heap_ = std::make_unique_for_overwrite<std::byte[]>(size);
    start_ = heap_.get();
    return;
  }
  mapping_ = mapping;
  mapping_size_ = size + LARGE_PAGE;
  const auto at = reinterpret_cast<std::uintptr_t>(mapping);
  start_ = static_cast<std::byte*>(mapping) + (round_up(at, LARGE_PAGE) - at);
  // Advice only: a system without large pages leaves the block as it is.
  ::madvise(start_, size, MADV_HUGEPAGE);
}

WorkArea::~WorkArea() {
  if (mapping_ != nullptr) ::munmap(mapping_, mapping_size_);
}

}  // namespace korvel
