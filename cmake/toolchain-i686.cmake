# Cross-build for i686-w64-mingw32.
set(VELAMEN_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
