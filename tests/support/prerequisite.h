#pragma once
// What a test needs from outside the code: the shared reference vectors, a
// locale. Where it is missing the test shows as skipped, never as passed;
// under CI (CI=true) everything must be there, and a missing piece fails.
#include <cstdlib>
#include <string_view>

namespace prerequisite {

// The exit code that ctest is told to count as skipped (SKIP_RETURN_CODE).
inline constexpr int skipped_exit_code = 77;

inline bool required() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace prerequisite
