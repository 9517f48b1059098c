#pragma once
// Resident memory of this process, for tests that hold it to a bound. Under
// AddressSanitizer the figure means nothing (shadow memory, quarantine), so
// such tests skip there: MORVANE_ASAN says so.
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define MORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_ASAN 1
#endif
#endif

inline long resident_bytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
}
