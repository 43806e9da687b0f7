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
    by_use_.splice(by_use_.begin(), by_use_, it->second.use);
    return it->second;
  }
  Page page;
  page.data = std::make_unique_for_overwrite<uint8_t[]>(page_size_);  // read over at once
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
  by_use_.push_front(page_no);
  page.use = by_use_.begin();
  return pages_.emplace(page_no, std::move(page)).first->second;
}

PageCache::Page& PageCache::GetNew(uint32_t page_no) {
  auto [it, added] = pages_.try_emplace(page_no);
  Page& page = it->second;
  if (added) {
    page.data = std::make_unique<uint8_t[]>(page_size_);
    by_use_.push_front(page_no);
    page.use = by_use_.begin();
  } else {
    by_use_.splice(by_use_.begin(), by_use_, page.use);
  }
  std::memset(page.data.get(), 0, page_size_);
  MarkDirty(page_no, page);
  page.checked = true;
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
  // Evict down to three quarters of the capacity, the least recently used
  // first, so that trimming is rare.
  const size_t keep = capacity_ - capacity_ / 4;
  while (pages_.size() > keep) {
    auto it = pages_.find(by_use_.back());
    if (it->second.dirty) {
      WritePage(it->first, it->second);
      it->second.dirty = false;
    }
    pages_.erase(it);
    by_use_.pop_back();
  }
}

void PageCache::Clear() {
  pages_.clear();
  by_use_.clear();
  dirty_.clear();
}

}  // namespace hal
