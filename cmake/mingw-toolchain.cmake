# Shared part of the mingw-w64 toolchain files: the including file sets
# VELAMEN_ARCH (i686 or x86_64) first. Posix-threads compilers, because
# std::thread and std::mutex need winpthread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VELAMEN_ARCH})
set(VELAMEN_TRIPLET ${VELAMEN_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER ${VELAMEN_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELAMEN_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VELAMEN_TRIPLET}-windres)

# Dependencies built by scripts/setup-deps.sh live in one prefix per target;
# try_compile projects need to see it too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELAMEN_DEPS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${VELAMEN_TRIPLET} ${VELAMEN_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
