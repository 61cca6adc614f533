# debian-cross.cmake: what the Linux cross builds share, included by each
# toolchain file once it has set ITERSOLVE_CROSS_TRIPLE and the processor:
# Debian's cross compiler for the triple, its sysroot, and qemu-user (the
# tests run under it) with the sysroot's C library.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ITERSOLVE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ITERSOLVE_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${ITERSOLVE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ITERSOLVE_QEMU} -L /usr/${ITERSOLVE_CROSS_TRIPLE})
