#include "editor/version.h"

const char* kervo_version() {
  return KERVO_VERSION;
}
