#include "gui/gui.h"
#include "platform/dos.h"
#include "platform/graphics.h"

void areasave::save(const char* fil, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  pixels.clear();
  dos_delete(fil);
  handle = dos_create(fil);
  const bool whole = getimag(x1, y1, x2, y2);
  dos_close(handle);
  if (whole) return;
  // The file is no good: keep the pixels here instead, a row at a time.
  dos_delete(fil);
  const unsigned row = imagesize(x1, y1, x2, y1);
  pixels.resize(static_cast<size_t>(row) * static_cast<size_t>(y2 - y1 + 1));
  for (int16_t y = y1; y <= y2; ++y)
    getimage(x1, y, x2, y, &pixels[row * static_cast<size_t>(y - y1)]);
  rowbytes = row;
}

void areasave::restore(const char* fil, int16_t x1, int16_t y1) {
  if (pixels.empty()) {
    handle = dos_open(fil);
    putimag(x1, y1);
    dos_close(handle);
  } else {
    for (size_t i = 0; i * rowbytes < pixels.size(); ++i) {
      putimage(x1, y1 + static_cast<int>(i), &pixels[i * rowbytes], COPY_PUT, rowbytes);
    }
    pixels.clear();
  }
  dos_delete(fil);
}
