// The pages of an index file, read and written through a cache.
//
// Every page is sealed with its checksum (index_format.h) as it is written
// and checked as it is read, so a page damaged on disk is refused before
// anything looks at its entries. A page found in the cache was checked when
// it came in and is not checked again.
//
// Pages are kept in memory once read; changed pages are marked dirty and
// written back by WriteDirty() or when Trim() evicts them. Trim() keeps the
// cache near its capacity by dropping the pages used least recently; page
// buffers stay valid until the next Trim() or Clear(), so an operation may
// hold several pages at once as long as it trims only when it is done.
//
// A cached page is found through a table indexed by page number (one
// pointer per page of the file up to the highest page met, a small fraction
// of the file's size), and the buffers of evicted pages are kept for the
// next pages read, so a lookup is one load and a read allocates nothing.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_PAGE_CACHE_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_PAGE_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/file_io.h"

namespace hal {

class PageCache {
 public:
  // A cached page. `checked` is for the owner: set once the page's contents
  // have been validated after reading, cleared when it is read again.
  struct Page {
    std::unique_ptr<uint8_t[]> data;
    bool dirty = false;
    bool checked = false;
    uint32_t page_no = 0;
    Page* newer = nullptr;  // its neighbours in the cache's order of use
    Page* older = nullptr;
  };

  // A cache over the open file `fd` (not owned) of pages of `page_size`
  // bytes, holding about `capacity` pages; pages are written through `io`
  // (which must outlive the cache). `name` is used in messages.
  PageCache(int fd, FileIo& io, uint32_t page_size, size_t capacity, std::string name);
  PageCache(const PageCache&) = delete;
  PageCache& operator=(const PageCache&) = delete;

  // Page `page_no`, read from the file when not cached. Throws
  // RuntimeFault(kData) when the file ends before the page or the page's
  // checksum does not match, RuntimeFault(kOther) on a read error.
  Page& Get(uint32_t page_no) {
    if (page_no < by_number_.size()) {
      if (Page* page = by_number_[page_no]) {
        MakeNewest(page);
        return *page;
      }
    }
    return Read(page_no);
  }

  // A zero-filled page `page_no` that is not read from the file (a page
  // being added or reused); marked dirty and checked.
  Page& GetNew(uint32_t page_no);

  // Marks the cached page `page_no` (just returned by Get) as changed.
  void MarkDirty(uint32_t page_no, Page& page) {
    if (!page.dirty) {
      page.dirty = true;
      dirty_.push_back(page_no);
    }
  }

  // Writes every dirty page to the file. Throws RuntimeFault(kOther) on a
  // write error (the pages stay dirty).
  void WriteDirty();

  // Evicts the least recently used pages while the cache is over capacity,
  // writing dirty ones first. Throws as WriteDirty().
  void Trim() {
    if (resident_ > capacity_) Evict();
  }

  // Drops every page, dirty ones included (their changes are lost).
  void Clear();

  size_t size() const { return resident_; }
  uint32_t page_size() const { return page_size_; }

 private:
  // Reads page `page_no`, which is not cached, into a free buffer and
  // checks its seal. Throws as Get().
  Page& Read(uint32_t page_no);
  // A page not in the cache, its buffer page_size_ bytes of any contents.
  Page* TakeSpare();
  // Enters `page` (its page_no set) as the most recently used.
  void Admit(Page* page);
  // Takes `page` out of the order of use and the table, keeping its buffer.
  void Release(Page* page);
  void MakeNewest(Page* page) {
    if (page == newest_) return;
    Unlink(page);
    LinkNewest(page);
  }
  void Unlink(Page* page);
  void LinkNewest(Page* page);
  // Evicts down to three quarters of the capacity. Throws as WriteDirty().
  void Evict();
  void WritePage(Page& page);

  int fd_;
  FileIo& io_;
  uint32_t page_size_;
  size_t capacity_;
  std::string name_;
  std::vector<std::unique_ptr<Page>> pool_;  // every page object made, cached or spare
  std::vector<Page*> spare_;                 // pages not cached, their buffers kept
  std::vector<Page*> by_number_;             // page number -> its cached page, or nullptr
  Page* newest_ = nullptr;                   // the order of use, newest to oldest
  Page* oldest_ = nullptr;
  size_t resident_ = 0;
  std::vector<uint32_t> dirty_;  // pages marked dirty since the last WriteDirty()
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_PAGE_CACHE_H_
