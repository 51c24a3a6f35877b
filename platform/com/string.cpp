/*
 * Copies and fills run as one repeated string instruction that writes through ES and counts
 * upward, so ES must hold the program's segment and the direction flag must be clear. The string
 * functions scan for the zero byte, and the caller provides the room.
 */
#include <cstring>

// The C string functions the program and the compiler call.
extern "C" {

void* memcpy(void* to, const void* from, size_t n) {
  void* d = to;
  asm volatile("rep movsb" : "+D"(d), "+S"(from), "+c"(n) : : "memory");
  return to;
}

void* memmove(void* to, const void* from, size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  // Copying upward would overwrite bytes not yet read when the destination starts inside the
  // source, as with d = s + 1 and n = 3; the loop below then goes from the last byte down.
  if (d <= s || d >= s + n) return memcpy(to, from, n);
  while (n-- > 0) d[n] = s[n];
  return to;
}

void* memset(void* to, int c, size_t n) {
  void* d = to;
  asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(c) : "memory");
  return to;
}

int memcmp(const void* a, const void* b, size_t n) {
  const auto* p = static_cast<const unsigned char*>(a);
  const auto* q = static_cast<const unsigned char*>(b);
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != q[i]) return p[i] - q[i];
  }
  return 0;
}

size_t strlen(const char* s) {
  size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

char* strcpy(char* to, const char* from) {
  return static_cast<char*>(memcpy(to, from, strlen(from) + 1));
}

char* strcat(char* to, const char* from) {
  strcpy(to + strlen(to), from);
  return to;
}

// When from has n or more characters, no zero byte is written; a shorter one is padded with zeros
// up to n.
char* strncpy(char* to, const char* from, size_t n) {
  size_t i = 0;
  for (; i < n && from[i] != '\0'; ++i) to[i] = from[i];
  for (; i < n; ++i) to[i] = '\0';
  return to;
}

char* strncat(char* to, const char* from, size_t n) {
  char* end = to + strlen(to);
  size_t i = 0;
  for (; i < n && from[i] != '\0'; ++i) end[i] = from[i];
  // The zero byte comes on top of the n characters, so up to n + 1 bytes are written at end.
  end[i] = '\0';
  return to;
}

int strcmp(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}
}
