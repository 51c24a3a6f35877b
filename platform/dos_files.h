#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace kervo {

// The DOS file services the program uses, by integer handle, over the host's file system.
// Files are created exclusively without following links (mode 0600), since the save files sit
// under fixed names in a directory others may write to. Tests can make any service fail, or
// let writes stop after a number of bytes.
class DosFiles {
 public:
  struct Faults {
    bool fail_delete = false;
    bool fail_create = false;
    bool fail_open = false;
    bool fail_read = false;
    bool fail_close = false;
    long write_budget = -1;  // bytes that may still be written; -1 for no limit
  };

  ~DosFiles();

  int remove(const char* name);
  int create(const char* name);  // the handle, or -1
  int open(const char* name);    // for reading and writing; the handle, or -1
  long read(int handle, void* buf, size_t n);
  long write(int handle, const void* buf, size_t n);  // the count written
  int close(int handle);

  // Deletes the files this program created and has not deleted yet, as when it is ended from
  // outside (the window closed, a signal).
  void remove_created();
  const std::set<std::string>& created() const { return created_; }
  size_t open_count() const { return handles_.size(); }

  Faults faults;

  // How many bytes a write of n may put out, under the test's budget.
  size_t allow_write(size_t n);

 private:
  std::map<int, int> handles_;  // DOS handle -> descriptor
  static constexpr int first_handle_ = 5;  // 0..4 are the standard devices
  std::set<std::string> created_;
};

}  // namespace kervo
