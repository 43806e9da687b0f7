#include "runtime/storage/index/page_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/core/full_io.h"
#include "runtime/storage/index/index_format.h"

namespace hal {

PageCache::PageCache(int fd, FileIo& io, uint32_t page_size, size_t capacity, std::string name)
    : fd_(fd), io_(io), page_size_(page_size), capacity_(capacity < 16 ? 16 : capacity), name_(std::move(name)) {}

PageCache::Page& PageCache::Get(uint32_t page_no) {
  auto it = pages_.find(page_no);
  if (it != pages_.end()) {
    it->second.last_use = ++tick_;
    return it->second;
  }
  Page page;
  page.data = std::make_unique<uint8_t[]>(page_size_);
  const uint64_t offset = uint64_t{page_no} * page_size_;
  size_t got = 0;
  if (!ReadFullyAt(fd_, page.data.get(), page_size_, offset, &got))
    throw RuntimeFault(FaultKind::kOther, "Cannot read index file " + name_ + ": " + std::strerror(errno));
  if (got < page_size_) {
    throw RuntimeFault(FaultKind::kData,
                       "Index file " + name_ + " is damaged: truncated at page " + std::to_string(page_no));
  }
  if (!PageSealIntact(page.data.get(), page_size_)) {
    throw RuntimeFault(FaultKind::kData,
                       "Index file " + name_ + " is damaged: checksum mismatch in page " + std::to_string(page_no));
  }
  page.last_use = ++tick_;
  return pages_.emplace(page_no, std::move(page)).first->second;
}

PageCache::Page& PageCache::GetNew(uint32_t page_no) {
  Page& page = pages_[page_no];
  if (!page.data) page.data = std::make_unique<uint8_t[]>(page_size_);
  std::memset(page.data.get(), 0, page_size_);
  MarkDirty(page_no, page);
  page.checked = true;
  page.last_use = ++tick_;
  return page;
}

void PageCache::WritePage(uint32_t page_no, Page& page) {
  SealPage(page.data.get(), page_size_);
  if (!io_.WriteAt(fd_, page.data.get(), page_size_, uint64_t{page_no} * page_size_))
    throw RuntimeFault(FaultKind::kOther, "Cannot write index file " + name_ + ": " + std::strerror(errno));
}

void PageCache::WriteDirty() {
  // In page order, so that a file grown by several pages is written front
  // to back.
  std::sort(dirty_.begin(), dirty_.end());
  dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
  for (size_t i = 0; i < dirty_.size(); ++i) {
    auto it = pages_.find(dirty_[i]);
    if (it == pages_.end() || !it->second.dirty) continue;  // evicted (and written) meanwhile
    WritePage(it->first, it->second);
    it->second.dirty = false;
  }
  dirty_.clear();
}

void PageCache::Trim() {
  if (pages_.size() <= capacity_) return;
  // Evict down to three quarters of the capacity, so that trimming is rare.
  size_t keep = capacity_ - capacity_ / 4;
  std::vector<std::pair<uint64_t, uint32_t>> by_age;
  by_age.reserve(pages_.size());
  for (const auto& [no, page] : pages_) by_age.emplace_back(page.last_use, no);
  size_t drop = pages_.size() - keep;
  std::nth_element(by_age.begin(), by_age.begin() + static_cast<ptrdiff_t>(drop - 1), by_age.end());
  for (size_t i = 0; i < drop; ++i) {
    auto it = pages_.find(by_age[i].second);
    if (it->second.dirty) {
      WritePage(it->first, it->second);
      it->second.dirty = false;
    }
    pages_.erase(it);
  }
}

void PageCache::Clear() {
  pages_.clear();
  dirty_.clear();
}

}  // namespace hal
