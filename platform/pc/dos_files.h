#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kervo {

// The DOS file services the program uses, by integer handle, over the host's file system.
// Files are created exclusively without following links (mode 0600), since the save files sit
// under fixed names in a directory others may write to. A created file is held by its handle
// until it is closed: an advisory lock on its open file description (an OFD lock, so that it
// belongs to the handle rather than to the process and no other descriptor's close drops it)
// tells other editors in the folder that the file is in use. Tests can make any service fail,
// or let writes stop after a number of bytes.
class DosFiles {
 public:
  struct Faults {
    bool fail_delete = false;
    bool fail_create = false;
    bool fail_open = false;
    bool fail_read = false;
    bool fail_seek = false;
    bool fail_close = false;
    long write_budget = -1;  // bytes that may still be written; -1 for no limit
    // A write cut short still reports every byte, as DOSBox does when its host's disk is full.
    bool short_writes_hidden = false;
  };

  ~DosFiles();

  // Refuses a file that another program holds or another user owns (DOSERR_SHARING), and a file
  // this program made and still holds whose name now names another; a file nobody holds goes.
  int remove(const char* name);
  int create(const char* name);  // the handle, or -1; the file is held until closed
  int open(const char* name);    // for reading and writing; the handle, or -1
  long read(int handle, void* buf, size_t n);
  long write(int handle, const void* buf, size_t n);  // the count written
  long seek(int handle, long offset, int whence);     // the new position, or -1
  int close(int handle);
  // Removes the name only while it still names the file open on the handle.
  int remove_open(int handle, const char* name);
  int error() const { return error_; }  // DOS's extended error of the last failed service

  // Deletes the files this program created and has not deleted yet, where their names still
  // name them, as when it is ended from outside (the window closed, a signal).
  void remove_created();
  // Closes every handle, as DOS does for a program that ends.
  void close_all();
  size_t open_count() const { return handles_.size(); }

  Faults faults;

  // How many bytes a write of n may put out, under the test's budget.
  size_t allow_write(size_t n);

 private:
  struct Identity {
    dev_t dev;
    ino_t ino;
    bool operator==(const Identity&) const = default;
  };
  struct OpenFile {
    int fd;
    Identity id;
  };
  int fail(int code);
  int add(int fd);
  bool names(const char* name, const Identity& id) const;
  bool ours(const Identity& id) const;

  std::map<int, OpenFile> handles_;        // DOS handle -> descriptor
  static constexpr int first_handle_ = 5;  // 0..4 are the standard devices
  std::map<std::string, Identity> created_;
  int error_ = 0;
};

}  // namespace kervo
