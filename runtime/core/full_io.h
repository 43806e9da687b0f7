// Reads and writes that move every byte asked for: the system calls may
// stop short (a signal, a pipe, a full disk) and these loops carry on or
// report why they could not. The one place that retries after EINTR.
#ifndef HALDOR_RUNTIME_CORE_FULL_IO_H_
#define HALDOR_RUNTIME_CORE_FULL_IO_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace hal {

// Writes all `size` bytes of `data` at `offset` of `fd` (pwrite). Returns
// false with errno set when not every byte was written (ENOSPC when the
// system took nothing without saying why). `*done`, when given, receives the
// bytes written either way.
bool WriteFullyAt(int fd, const void* data, size_t size, uint64_t offset, size_t* done = nullptr);

// Writes all `size` bytes of `data` at the file position of `fd` (write).
// Returns and reports as WriteFullyAt(); on a non-blocking descriptor that
// cannot take more now it returns false with errno EAGAIN.
bool WriteFully(int fd, const void* data, size_t size, size_t* done = nullptr);

// Reads `size` bytes at `offset` of `fd` into `data` (pread), stopping
// early only at the end of the file. Returns false with errno set on a read
// error. `*got`, when given, receives the bytes read either way (fewer than
// `size` after a true return: the file ended).
bool ReadFullyAt(int fd, void* data, size_t size, uint64_t offset, size_t* got = nullptr);

// Reads `size` bytes from the file position of `fd` (read); returns and
// reports as ReadFullyAt().
bool ReadFully(int fd, void* data, size_t size, size_t* got = nullptr);

// Appends what is left of `fd` from its file position to `out`, at most
// `limit` bytes. Returns false with errno set on a read error (what was read
// before it stays appended).
bool ReadToEnd(int fd, std::string* out, size_t limit = SIZE_MAX);

// One read() of up to `size` bytes, repeated only when a signal interrupts
// it: for pipes and devices, where whatever has arrived is wanted at once.
// Returns what read() returns.
ssize_t ReadSome(int fd, void* data, size_t size);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_FULL_IO_H_
