#pragma once

#include <cstddef>
#include <cstdint>

// DOS, BIOS and port services as the program calls them, on the current machine.

void outportb(unsigned port, unsigned char value);

// DOS 07h: console read without echo; for a key with character code 0, the scan code follows
// on the next read.
int getch();
// BIOS timer ticks since start (about 18.2 a second).
int32_t biostime(int cmd, int32_t newtime);
void delay(unsigned ms);

// File services by handle; -1 on failure, with the reason in dos_exterror(). A file that
// dos_create made is held by this program until its handle is closed: another program's delete
// of it is refused with a sharing violation.
int dos_delete(const char* name);
int dos_create(const char* name);  // normal attributes
int dos_open(const char* name);    // for reading and writing
long dos_read(int handle, void* buf, unsigned n);
long dos_write(int handle, const void* buf, unsigned n);  // the count written
// 42h: from the start (0), the current position (1) or the end (2); the new position.
long dos_seek(int handle, long offset, int whence);
int dos_close(int handle);
// Deletes the name only while it still names the file open on the handle.
int dos_delete_open(int handle, const char* name);
// The extended error code of the last failed file service, as DOS's 59h gives it.
int dos_exterror();
enum : int { DOSERR_NOTFOUND = 2, DOSERR_ACCESS = 5, DOSERR_HANDLE = 6, DOSERR_SHARING = 32 };

// A file read whole by read_whole_file: its bytes, or why they could not be had.
struct WholeFile {
  char* bytes = nullptr;  // null when the file could not be read; free_whole_file frees them
  size_t size = 0;
  bool too_large = false;   // it holds more than the most asked for
  const char* reason = "";  // otherwise why not, on either PC as strerror words it
};
// Reads the file named, opened for reading only, whole; a folder is refused, and a file of more
// than `most` bytes too, nothing of it kept. The desktop reads to the end in one pass, so that a
// pipe or a device is read as a file is; DOS reads as many bytes as a seek to the end finds.
WholeFile read_whole_file(const char* name, size_t most);
void free_whole_file(WholeFile& file);

// Text output as a file opened "wt" gives it: every line feed becomes CR LF. The file is
// replaced only when all of it was written; an older file of that name survives a failure.
// On failure, false, with *reason pointing at the reason, which stays until the next call.
bool write_text_file(const char* name, const char* text, const char** reason);

// A message for the user on standard error. On DOS it would land on the graphics screen, so
// there it is shown only in text mode.
void write_error(const char* text);

void* mem_alloc(size_t bytes);  // null when the heap cannot give it
void mem_free(void* block);

// Conventional memory beyond the program's own (DOS 48h), for the copies of screen areas that
// the heap and the folder cannot hold: a block is named by its segment, 0 when none can be had,
// and reached through a segment register, n bytes at a time from `at`.
uint16_t far_alloc(uint32_t bytes);
void far_put(uint16_t block, uint32_t at, const void* from, unsigned n);
void far_get(uint16_t block, uint32_t at, void* to, unsigned n);
void far_free(uint16_t block);

// One BEL on standard output.
void bell();

// Ends the program with the status (255 for -1, as DOS reports it).
[[noreturn]] void dos_exit(int status);
