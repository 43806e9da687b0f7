/*
 * Moves page buffers between three states: cached, spare and, through eviction, back to spare. A
 * miss in Get() goes to Read(), which fills a spare buffer and admits it only after its length and
 * checksum hold; GetNew() admits a zeroed page without reading. pool_ owns the pages, while the
 * number table, the order of use and the spare list hold plain pointers into it, so they must
 * change together.
 */
#include "runtime/storage/index/page_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/core/fault.h"
#include "runtime/core/full_io.h"
#include "runtime/storage/index/index_format.h"

namespace hal {

// A capacity below 16 is raised to 16; eviction then starts at the 17th page and stops at 12.
PageCache::PageCache(int fd, FileIo& io, uint32_t page_size, size_t capacity, std::string name)
    : fd_(fd), io_(io), page_size_(page_size), capacity_(capacity < 16 ? 16 : capacity), name_(std::move(name)) {}

PageCache::Page& PageCache::Read(uint32_t page_no) {
  Page* page = TakeSpare();
  // Widened before multiplying: page 1048576 of 4096 bytes starts at 2^32, which would wrap to 0
  // in 32 bits.
  const uint64_t offset = uint64_t{page_no} * page_size_;
  size_t got = 0;
  if (!ReadFullyAt(fd_, page->data.get(), page_size_, offset, &got)) {
    // Saved first, since push_back() may allocate and change errno.
    const int error = errno;
    spare_.push_back(page);
    throw RuntimeFault(FaultKind::kOther, "Cannot read index file " + name_ + ": " + std::strerror(error));
  }
  if (got < page_size_) {
    spare_.push_back(page);
    throw RuntimeFault(FaultKind::kData,
                       "Index file " + name_ + " is damaged: truncated at page " + std::to_string(page_no));
  }
  if (!PageSealIntact(page->data.get(), page_size_)) {
    spare_.push_back(page);
    throw RuntimeFault(FaultKind::kData,
                       "Index file " + name_ + " is damaged: checksum mismatch in page " + std::to_string(page_no));
  }
  page->page_no = page_no;
  Admit(page);
  return *page;
}

PageCache::Page& PageCache::GetNew(uint32_t page_no) {
  Page* page = page_no < by_number_.size() ? by_number_[page_no] : nullptr;
  if (page != nullptr) {
    MakeNewest(page);
  } else {
    page = TakeSpare();
    page->page_no = page_no;
    Admit(page);
  }
  std::memset(page->data.get(), 0, page_size_);
  MarkDirty(page_no, *page);
  page->checked = true;
  return *page;
}

PageCache::Page* PageCache::TakeSpare() {
  Page* page;
  if (!spare_.empty()) {
    page = spare_.back();
    spare_.pop_back();
  } else {
    pool_.push_back(std::make_unique<Page>());
    page = pool_.back().get();
    page->data = std::make_unique_for_overwrite<uint8_t[]>(page_size_);  // always read or cleared over
  }
  page->dirty = false;
  page->checked = false;
  return page;
}

void PageCache::Admit(Page* page) {
  // Widened before adding 1, so that the highest 32-bit page number does not wrap to size 0.
  if (page->page_no >= by_number_.size()) by_number_.resize(size_t{page->page_no} + 1, nullptr);
  by_number_[page->page_no] = page;
  LinkNewest(page);
  ++resident_;
}

void PageCache::Release(Page* page) {
  Unlink(page);
  by_number_[page->page_no] = nullptr;
  --resident_;
}

// A missing neighbour means the page is at that end of the list, so newest_ or oldest_ is moved
// instead.
void PageCache::Unlink(Page* page) {
  (page->newer ? page->newer->older : newest_) = page->older;
  (page->older ? page->older->newer : oldest_) = page->newer;
  page->newer = page->older = nullptr;
}

void PageCache::LinkNewest(Page* page) {
  page->newer = nullptr;
  page->older = newest_;
  (newest_ ? newest_->newer : oldest_) = page;
  newest_ = page;
}

void PageCache::WritePage(Page& page) {
  SealPage(page.data.get(), page_size_);
  if (!io_.WriteAt(fd_, page.data.get(), page_size_, uint64_t{page.page_no} * page_size_))
    throw RuntimeFault(FaultKind::kOther, "Cannot write index file " + name_ + ": " + std::strerror(errno));
}

void PageCache::WriteDirty() {
  // In page order, so that a file grown by several pages is written front
  // to back.
  std::sort(dirty_.begin(), dirty_.end());
  // A page evicted while dirty leaves its number here; read and changed again, it is listed twice.
  // If a write throws, the list survives, and pages already written are skipped next time.
  dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
  for (uint32_t page_no : dirty_) {
    Page* page = page_no < by_number_.size() ? by_number_[page_no] : nullptr;
    if (page == nullptr || !page->dirty) continue;  // evicted (and written) meanwhile
    WritePage(*page);
    page->dirty = false;
  }
  dirty_.clear();
}

void PageCache::Evict() {
  // Down to three quarters of the capacity, the least recently used first,
  // so that evicting is rare.
  const size_t keep = capacity_ - capacity_ / 4;
  while (resident_ > keep) {
    Page* page = oldest_;
    // Written before it leaves the table: if the write throws, the page is still cached and dirty.
    if (page->dirty) {
      WritePage(*page);
      page->dirty = false;
    }
    Release(page);
    spare_.push_back(page);
  }
}

void PageCache::Clear() {
  newest_ = oldest_ = nullptr;
  resident_ = 0;
  // Swapping with an empty vector frees the table's memory, which clear() would keep.
  std::vector<Page*>().swap(by_number_);
  spare_.clear();
  pool_.clear();
  dirty_.clear();
}

}  // namespace hal
