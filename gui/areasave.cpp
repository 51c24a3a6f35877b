#include "gui/gui.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// An image block of one screen row.
constexpr unsigned kRowBlock = 4 + 640 / 2;

}  // namespace

void areasave::save(const char* fil, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (kept != 0) far_free(kept);
  kept = 0;
  fh = -1;
  // A leftover of an editor that was killed goes. A file that another editor in this folder
  // holds, or another user's, stays, and its area is kept here: nothing is wrong, so the bell
  // stays quiet.
  if (dos_delete(fil) != 0 && dos_exterror() == DOSERR_SHARING) {
    keep(x1, y1, x2, y2);
    return;
  }
  handle = static_cast<int16_t>(dos_create(fil));
  if (handle < 0) {
    bell();  // the folder takes no file; nothing is written to a handle that is none
    keep(x1, y1, x2, y2);
    return;
  }
  if (getimag(x1, y1, x2, y2)) {
    fh = handle;  // held open, and read back through this handle, until the restore
    return;
  }
  // The file is no good: keep the pixels here instead.
  dos_delete_open(handle, fil);
  dos_close(handle);
  keep(x1, y1, x2, y2);
}

// Rings when the memory cannot be had: the area is then lost.
void areasave::keep(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  rowbytes = imagesize(x1, y1, x2, y1);
  rows = static_cast<int16_t>(y2 - y1 + 1);
  if (rowbytes > kRowBlock || rows < 1) return;
  kept = far_alloc(static_cast<uint32_t>(rowbytes) * static_cast<uint32_t>(rows));
  if (kept == 0) {
    bell();
    return;
  }
  uint8_t row[kRowBlock];
  for (int16_t y = y1; y <= y2; ++y) {
    getimage(x1, y, x2, y, row);
    far_put(kept, rowbytes * static_cast<uint32_t>(y - y1), row, rowbytes);
  }
}

void areasave::restore(const char* fil, int16_t x1, int16_t y1) {
  if (fh < 0) {
    if (kept == 0) return;
    uint8_t row[kRowBlock];
    for (int16_t i = 0; i < rows; ++i) {
      far_get(kept, rowbytes * static_cast<uint32_t>(i), row, rowbytes);
      putimage(x1, y1 + i, row, COPY_PUT, rowbytes);
    }
    far_free(kept);
    kept = 0;
    return;
  }
  handle = fh;
  // Whoever removed or replaced the name meanwhile, the handle still reads this editor's file;
  // only a file changed in place (cut short, overwritten) or unreadable is lost, and rings.
  if (dos_seek(handle, 0, 0) != 0 || !putimag(x1, y1)) bell();
  dos_delete_open(handle, fil);
  dos_close(handle);
  fh = -1;
}
