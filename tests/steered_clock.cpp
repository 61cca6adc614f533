// steered_clock.cpp: CLOCK_MONOTONIC as a test sets it, preloaded into the program under test (LD_PRELOAD), so that no test of the program's timing leans on the machine's.
//
// The program reads the monotonic clock through the C library (the time of
// a request to stop, the progress line's and the layouts' steady clock); a
// library preloaded before it defines clock_gettime first, and the product
// holds no seam of the tests'. ITERSOLVE_STEERED_CLOCK names a file whose
// first 8 bytes are the clock's nanoseconds, an int64_t the test stores in
// one write of its own mapping: every reading, in a signal handler too,
// sees the latest. With ITERSOLVE_STEERED_CLOCK_STEP, nanoseconds, each
// reading moves the clock on by that step: the program then sees a pass
// rate fixed by its own readings (one or two a stretch), however fast or
// loaded the machine is. Every other clock is the system's. Only where the
// program is linked dynamically with the C library (glibc, musl): not the
// static Windows exe.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

const std::int64_t* steered = nullptr;
std::int64_t step = 0;
std::int64_t readings = 0;  // atomic: a signal handler reads the clock too

// Before the program's own code runs: a preloaded library's constructors
// come first.
__attribute__((constructor)) void mapTheClock() {
  const char* path = std::getenv("ITERSOLVE_STEERED_CLOCK");
  if (path == nullptr) return;
  if (const char* nanoseconds = std::getenv("ITERSOLVE_STEERED_CLOCK_STEP")) step = std::atoll(nanoseconds);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  void* mapped = mmap(nullptr, sizeof(std::int64_t), PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  if (mapped != MAP_FAILED) steered = static_cast<const std::int64_t*>(mapped);
}

}  // namespace

// Async-signal-safe, as the C library's is: a load and a lock-free add, or a system call.
extern "C" int clock_gettime(clockid_t clock, timespec* time) {
  if (steered != nullptr && clock == CLOCK_MONOTONIC) {
    const std::int64_t nanoseconds =
        __atomic_load_n(steered, __ATOMIC_ACQUIRE) + step * __atomic_fetch_add(&readings, 1, __ATOMIC_RELAXED);
    time->tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    time->tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return 0;
  }
  return static_cast<int>(syscall(SYS_clock_gettime, clock, time));
}
