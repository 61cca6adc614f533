# aarch64-linux-gnu.cmake: cross-builds for 64-bit ARM Linux with Debian's
# cross compiler; the tests run under qemu-user on the cross sysroot.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ITERSOLVE_CROSS_TRIPLE aarch64-linux-gnu)
set(ITERSOLVE_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
