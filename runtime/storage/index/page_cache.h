// The pages of an index file, read and written through a cache.
//
// Every page is sealed with its checksum (index_format.h) as it is written
// and checked as it is read, so a page damaged on disk is refused before
// anything looks at its entries.
//
// Pages are kept in memory once read; changed pages are marked dirty and
// written back by WriteDirty() or when Trim() evicts them. Trim() keeps the
// cache near its capacity by dropping the pages used least recently; page
// buffers stay valid until the next Trim() or Clear(), so an operation may
// hold several pages at once as long as it trims only when it is done.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_PAGE_CACHE_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_PAGE_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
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
    std::list<uint32_t>::iterator use;  // its place in the cache's order of use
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
  Page& Get(uint32_t page_no);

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
  void Trim();

  // Drops every page, dirty ones included (their changes are lost).
  void Clear();

  size_t size() const { return pages_.size(); }
  uint32_t page_size() const { return page_size_; }

 private:
  void WritePage(uint32_t page_no, Page& page);

  int fd_;
  FileIo& io_;
  uint32_t page_size_;
  size_t capacity_;
  std::string name_;
  std::unordered_map<uint32_t, Page> pages_;
  std::list<uint32_t> by_use_;   // page numbers, the most recently used first
  std::vector<uint32_t> dirty_;  // pages marked dirty since the last WriteDirty()
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_PAGE_CACHE_H_
