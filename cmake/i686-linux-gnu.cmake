# i686-linux-gnu.cmake: cross-builds for 32-bit x86 Linux with Debian's cross
# compiler; the tests run under qemu-user on the cross sysroot. The project
# itself turns on SSE2 doubles for every 32-bit x86 build.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ITERSOLVE_CROSS_TRIPLE i686-linux-gnu)
set(ITERSOLVE_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
