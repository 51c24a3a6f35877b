#include <cstring>

#include "platform/com/machine.h"
#include "platform/dos.h"

using kervo::com::call;
using kervo::com::Regs;

namespace {

int last_error = 0;

// DOS's own codes, mapped as the emulated DOS maps the host's: a missing file or path is "not
// found", a handle that is not open a bad handle, a sharing or lock violation a sharing
// violation, anything else a refused access.
int mapped(uint32_t code) {
  switch (code) {
    case 2:
    case 3:
      return DOSERR_NOTFOUND;
    case 6:
      return DOSERR_HANDLE;
    case 32:
    case 33:
      return DOSERR_SHARING;
    default:
      return DOSERR_ACCESS;
  }
}

// The result in AX, or -1 with the error noted.
long result(const Regs& r) {
  if (!r.cf) return static_cast<long>(r.ax & 0xFFFF);
  last_error = mapped(r.ax & 0xFFFF);
  return -1;
}

long file_call(uint32_t ax, uint32_t bx, uint32_t cx, const void* dx) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = kervo::com::offset(dx);
  kervo::com::call<0x21>(r);
  return result(r);
}

// Handles that dos_delete_open closed already, so that their close is not a second one.
uint32_t closed_early[8];

bool early(int handle) {
  return handle >= 0 && handle < 256 && (closed_early[handle / 32] >> (handle % 32) & 1) != 0;
}

// A handle that DOS has just given out, or -1: if its number was one that dos_delete_open
// closed, it is no longer.
int fresh(long h) {
  if (h >= 0 && h < 256) closed_early[h / 32] &= ~(1u << (h % 32));
  return static_cast<int>(h);
}

}  // namespace

int dos_delete(const char* name) {
  return file_call(0x4100, 0, 0, name) < 0 ? -1 : 0;
}

int dos_create(const char* name) {
  return fresh(file_call(0x3C00, 0, 0, name));
}

int dos_open(const char* name) {
  return fresh(file_call(0x3D02, 0, 0, name));
}

long dos_read(int handle, void* buf, unsigned n) {
  return file_call(0x3F00, static_cast<uint32_t>(handle), n, buf);
}

long dos_write(int handle, const void* buf, unsigned n) {
  return file_call(0x4000, static_cast<uint32_t>(handle), n, buf);
}

long dos_seek(int handle, long offset, int whence) {
  Regs r;
  r.ax = 0x4200 | static_cast<uint32_t>(whence & 3);
  r.bx = static_cast<uint32_t>(handle);
  r.cx = (static_cast<uint32_t>(offset) >> 16) & 0xFFFF;
  r.dx = static_cast<uint32_t>(offset) & 0xFFFF;
  call<0x21>(r);
  if (result(r) < 0) return -1;
  return static_cast<long>(((r.dx & 0xFFFF) << 16) | (r.ax & 0xFFFF));
}

int dos_close(int handle) {
  if (early(handle)) {
    closed_early[handle / 32] &= ~(1u << (handle % 32));
    return 0;
  }
  return file_call(0x3E00, static_cast<uint32_t>(handle), 0, nullptr) < 0 ? -1 : 0;
}

// DOS cannot tell whether the name still names the open file, and a file deleted while open
// may have its entry written back by the close: the file is closed first, then deleted.
int dos_delete_open(int handle, const char* name) {
  if (early(handle) || file_call(0x3E00, static_cast<uint32_t>(handle), 0, nullptr) < 0) return -1;
  if (handle < 256) closed_early[handle / 32] |= 1u << (handle % 32);
  return dos_delete(name);
}

int dos_exterror() {
  return last_error;
}

namespace {

const char* reason_of(int code) {
  switch (code) {
    case DOSERR_NOTFOUND:
      return "path not found";
    case DOSERR_SHARING:
      return "sharing violation";
    default:
      return "access denied";
  }
}

// Writes the text to the open file with every line feed made CR LF; false when not all of it
// went (a full disk). DOS reports a full disk as a short count, but DOSBox may count bytes as
// written that its host then could not keep: the file's length, which a seek to its end gives,
// must also come out as the count.
bool write_lines(int h, const char* text) {
  char out[128];
  unsigned n = 0;
  long total = 0;
  for (const char* c = text;; ++c) {
    if (*c == '\0' || n + 2 > sizeof out) {
      if (dos_write(h, out, n) != static_cast<long>(n)) return false;
      total += n;
      n = 0;
      if (*c == '\0') return dos_seek(h, 0, 2) == total;
    }
    if (*c == '\n') out[n++] = '\r';
    out[n++] = *c;
  }
}

// DOS 56h: the old name in DS:DX, the new one in ES:DI (ES is the program's segment).
bool rename_file(const char* from, const char* to) {
  uint32_t ax = 0x5600, dx = kervo::com::offset(from), di = kervo::com::offset(to);
  bool cf;
  asm volatile("int $0x21\n\tsetc %[cf]"
               : "+a"(ax), "+d"(dx), "+D"(di), [cf] "=qm"(cf)
               :
               : "ebx", "ecx", "esi", "memory", "cc");
  if (cf) last_error = mapped(ax & 0xFFFF);
  return !cf;
}

}  // namespace

// Through a temporary file in the same folder, renamed to the name only once it is whole.
bool write_text_file(const char* name, const char* text, const char** reason) {
  char temp[80];
  size_t dir = std::strlen(name);
  while (dir > 0 && name[dir - 1] != '\\' && name[dir - 1] != '/' && name[dir - 1] != ':') --dir;
  if (dir + 13 > sizeof temp) {
    *reason = "path not found";
    return false;
  }
  std::memcpy(temp, name, dir);
  std::strcpy(temp + dir, "KERVOTMP.$$$");
  const int h = dos_create(temp);
  if (h < 0) {
    *reason = reason_of(last_error);
    return false;
  }
  const bool whole = write_lines(h, text);
  const bool closed = dos_close(h) == 0;
  if (!whole || !closed) {
    dos_delete(temp);
    *reason = whole ? reason_of(last_error) : "disk full";
    return false;
  }
  // DOS renames only to a free name.
  if (dos_delete(name) != 0 && last_error != DOSERR_NOTFOUND) {
    *reason = reason_of(last_error);
    dos_delete(temp);
    return false;
  }
  if (!rename_file(temp, name)) {
    *reason = reason_of(last_error);
    dos_delete(temp);
    return false;
  }
  return true;
}

namespace {

// Why a file cannot be read, in the words the desktop's C library uses, so that KERVO.COM says
// of a file what the desktop editor says of it; DOS's sharing violation has no such words.
const char* read_reason(int code) {
  switch (code) {
    case DOSERR_NOTFOUND:
      return "No such file or directory";
    case DOSERR_SHARING:
      return "Sharing violation";
    default:
      return "Permission denied";
  }
}

// DOS 43h: whether the name is a folder's, which DOS refuses to open as a refused access.
bool names_folder(const char* name) {
  Regs r;
  r.ax = 0x4300;
  r.dx = kervo::com::offset(name);
  call<0x21>(r);
  return !r.cf && (r.cx & 0x10) != 0;
}

}  // namespace

// Into the heap, at the size that a seek to the end gives: the file is read before the editor
// starts, while the heap is empty.
WholeFile read_whole_file(const char* name, size_t most) {
  WholeFile file;
  const int h = fresh(file_call(0x3D00, 0, 0, name));  // for reading only
  if (h < 0) {
    file.reason = names_folder(name) ? "Is a directory" : read_reason(last_error);
    return file;
  }
  const long size = dos_seek(h, 0, 2);
  if (size < 0 || dos_seek(h, 0, 0) != 0) {
    file.reason = read_reason(last_error);
  } else if (static_cast<size_t>(size) > most) {
    file.too_large = true;
  } else if ((file.bytes = static_cast<char*>(mem_alloc(static_cast<size_t>(size)))) == nullptr) {
    file.reason = "Cannot allocate memory";
  } else if (dos_read(h, file.bytes, static_cast<unsigned>(size)) != size) {
    file.reason = "Input/output error";
    free_whole_file(file);
  } else {
    file.size = static_cast<size_t>(size);
  }
  dos_close(h);
  return file;
}

void free_whole_file(WholeFile& file) {
  mem_free(file.bytes);
  file.bytes = nullptr;
  file.size = 0;
}
