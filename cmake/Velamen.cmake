# Build helpers shared by every folder: subsystem libraries, binaries placed
# into the suite image with a version resource, and test executables.

include(GoogleTest)

set(VELAMEN_IMAGE_DIR ${CMAKE_BINARY_DIR}/image)
set(VELAMEN_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/tests)

# Windows processes started by the tests see paths through Wine's Z: drive.
function(velamen_windows_path out path)
  string(REPLACE "/" "\\" win "${path}")
  set(${out} "Z:${win}" PARENT_SCOPE)
endfunction()

# velamen_subsystem(name SOURCES ... [DEPS ...]): one static library per
# program subsystem, linked by the program and by the subsystem's tests.
function(velamen_subsystem name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(velamen_${name} STATIC ${ARG_SOURCES})
    target_link_libraries(velamen_${name} PUBLIC velamen_build_options ${ARG_DEPS})
  else()
    # A subsystem whose sources have not been written yet still takes its
    # place in the dependency chain.
    add_library(velamen_${name} INTERFACE)
    target_link_libraries(velamen_${name} INTERFACE velamen_build_options ${ARG_DEPS})
  endif()
endfunction()

# Adds a version resource (and, for executables, the application manifest).
function(velamen_version_resource target description)
  get_target_property(type ${target} TYPE)
  set(VELAMEN_RC_DESCRIPTION "${description}")
  set(VELAMEN_RC_NAME "${target}")
  get_target_property(out_name ${target} OUTPUT_NAME)
  if(NOT out_name)
    set(out_name ${target})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(VELAMEN_RC_FILETYPE VFT_APP)
    set(VELAMEN_RC_FILENAME "${out_name}.exe")
    set(VELAMEN_RC_MANIFEST "1 24 \"${VELAMEN_SOURCE_ROOT}/cmake/app.manifest\"")
  else()
    set(VELAMEN_RC_FILETYPE VFT_DLL)
    get_target_property(suffix ${target} SUFFIX)
    if(NOT suffix)
      set(suffix ".dll")
    endif()
    set(VELAMEN_RC_FILENAME "${out_name}${suffix}")
    set(VELAMEN_RC_MANIFEST "")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${VELAMEN_SOURCE_ROOT}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # The resource compiler's dependency scan misses the manifest it embeds.
  if(type STREQUAL "EXECUTABLE")
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${VELAMEN_SOURCE_ROOT}/cmake/app.manifest)
  endif()
endfunction()

# velamen_image_binary(target FOLDER dir DESCRIPTION text): puts a program or
# library of the suite into its folder of the suite image ("" is the root).
function(velamen_image_binary target)
  cmake_parse_arguments(ARG "" "FOLDER;DESCRIPTION" "" ${ARGN})
  set(dir ${VELAMEN_IMAGE_DIR})
  if(ARG_FOLDER)
    set(dir ${VELAMEN_IMAGE_DIR}/${ARG_FOLDER})
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${dir}
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    PREFIX "")
  target_link_libraries(${target} PRIVATE velamen_build_options)
  # Sections that start on page boundaries in the file can be mapped from it
  # as they are, so a loader that honours that (Wine does) pages them in on
  # use and shares them, instead of reading each whole image into private
  # memory at load.
  target_link_options(${target} PRIVATE -Wl,--file-alignment=0x1000)
  velamen_version_resource(${target} "${ARG_DESCRIPTION}")
  # The image ships stripped binaries: every start hashes the suite files it
  # trusts, and users download the installer. The debug information stays
  # beside the build (symbols/, found through the debug link) so that crash
  # dumps can still be read.
  set(symbols ${CMAKE_BINARY_DIR}/symbols/${ARG_FOLDER})
  set(debug_file ${symbols}/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${symbols}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${CMAKE_STRIP} --strip-unneeded $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${debug_file} $<TARGET_FILE:${target}>
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY VELAMEN_IMAGE_TARGETS ${target})
endfunction()

# velamen_delay_load(target dll...): the named system libraries load on the
# first call into them instead of with the target. Each has an import library
# of delayed entries, made from cmake/delayload/<dll>.def, in a folder of the
# target's own that it searches first, so its "-l<dll>" finds that one; an
# entry missing from the .def fails the link. The folder holds only what the
# target names now: a library another target delays, or one this target no
# longer delays, must not be found there.
set(VELAMEN_DELAYLOAD_DIR ${CMAKE_BINARY_DIR}/delayload)
function(velamen_delay_load target)
  set(folder ${VELAMEN_DELAYLOAD_DIR}/${target})
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(dll ${ARGN})
    set(source ${VELAMEN_SOURCE_ROOT}/cmake/delayload/${dll}.def)
    set(library ${folder}/lib${dll}.a)
    file(STRINGS ${source} lines)
    set(entries "")
    set(in_exports FALSE)
    foreach(line ${lines})
      string(STRIP "${line}" line)
      if(line STREQUAL "EXPORTS")
        set(in_exports TRUE)
      elseif(in_exports AND NOT line STREQUAL "" AND NOT line MATCHES "^;")
        # Only 32-bit x86 names __stdcall entries with their argument bytes.
        if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
          list(APPEND entries _${line})
        else()
          string(REGEX REPLACE "@[0-9]+$" "" line "${line}")
          list(APPEND entries ${line})
        endif()
      endif()
    endforeach()
    set(def ${folder}/${dll}.def)
    file(READ ${source} text)
    if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
      string(REGEX REPLACE "@[0-9]+" "" text "${text}")
    endif()
    file(WRITE ${def} "${text}")
    add_custom_command(OUTPUT ${library}
      COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${def} --dllname ${dll}.dll --output-delaylib ${library}
      DEPENDS ${source}
      VERBATIM)
    add_custom_target(velamen_delayload_${target}_${dll} DEPENDS ${library})
    set_property(DIRECTORY ${VELAMEN_SOURCE_ROOT} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    add_dependencies(${target} velamen_delayload_${target}_${dll})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${library})
    # The entry's stub also holds the code that loads the library on the
    # first call; ld drops the stub of an entry called only through its
    # import pointer (as dllimport declarations do), leaving that pointer
    # null, unless the stub itself is asked for.
    foreach(entry ${entries})
      target_link_options(${target} PRIVATE "LINKER:-u,${entry}")
    endforeach()
  endforeach()
  target_link_directories(${target} BEFORE PRIVATE ${folder})
endfunction()

# Tests run under Wine. A desktop test runs in a session of its own (its own
# copy of the Wine prefix with its own wineserver, and its own Xvfb display:
# scripts/desktop-run.sh), which it gets VELAMEN_DESKTOP_TEST_SECONDS for;
# CTest allows more, so that the runner still tears the session down when
# the test hangs.
set(VELAMEN_DESKTOP_TEST_SECONDS 100)
set(VELAMEN_DESKTOP_RUNNER ${VELAMEN_SOURCE_ROOT}/scripts/desktop-run.sh --seconds ${VELAMEN_DESKTOP_TEST_SECONDS})
math(EXPR VELAMEN_DESKTOP_CTEST_TIMEOUT "${VELAMEN_DESKTOP_TEST_SECONDS} + 30")

# velamen_test(name SOURCES ... [LIBS ...] [DESKTOP]): a GoogleTest executable
# whose cases CTest runs one by one under Wine, each in its own process so
# that a scratch registry or a crashed case never leaks into the next.
# DESKTOP: each case also gets a desktop of its own, for cases that show
# windows, find windows by class or title, broadcast, take named objects,
# start the suite's programs, or use the focus or the pointer. The other
# executables share one session per test run and pay nothing for it.
function(velamen_test name)
  cmake_parse_arguments(ARG "DESKTOP" "LOCK" "SOURCES;LIBS" ${ARGN})
  if(ARG_LOCK)
    message(FATAL_ERROR "velamen_test(${name}): LOCK is gone; a test that needs the desktop to itself says DESKTOP")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELAMEN_TEST_BIN_DIR})
  target_link_libraries(${name} PRIVATE velamen_build_options velamen_test_support ${ARG_LIBS})
  velamen_version_resource(${name} "Velamen tests: ${name}")
  add_dependencies(${name} velamen_image)
  velamen_windows_path(image_win ${VELAMEN_IMAGE_DIR})
  set(timeout 120)
  if(ARG_DESKTOP)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${VELAMEN_DESKTOP_RUNNER}")
    set(timeout ${VELAMEN_DESKTOP_CTEST_TIMEOUT})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "VELAMEN_IMAGE=${image_win}"
      TIMEOUT ${timeout})
endfunction()

# velamen_desktop_test(name [SECONDS n] COMMAND ...): a test that is a script
# or a host program, run in a session of its own as velamen_test's DESKTOP
# cases. SECONDS gives a script that does much (an installer's whole run)
# more than VELAMEN_DESKTOP_TEST_SECONDS.
function(velamen_desktop_test name)
  cmake_parse_arguments(ARG "" "SECONDS" "COMMAND" ${ARGN})
  set(runner ${VELAMEN_DESKTOP_RUNNER})
  set(timeout ${VELAMEN_DESKTOP_CTEST_TIMEOUT})
  if(ARG_SECONDS)
    set(runner ${VELAMEN_SOURCE_ROOT}/scripts/desktop-run.sh --seconds ${ARG_SECONDS})
    math(EXPR timeout "${ARG_SECONDS} + 30")
  endif()
  add_test(NAME ${name} COMMAND ${runner} ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
endfunction()

# velamen_image_data(target SOURCE file FOLDER dir): copies a data file the
# suite reads (a configuration or rule file) into its folder of the suite
# image, as part of the image.
function(velamen_image_data target)
  cmake_parse_arguments(ARG "" "SOURCE;FOLDER" "" ${ARGN})
  get_filename_component(name ${ARG_SOURCE} NAME)
  set(output ${VELAMEN_IMAGE_DIR}/${ARG_FOLDER}/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ARG_SOURCE} ${output}
    DEPENDS ${ARG_SOURCE}
    VERBATIM)
  add_custom_target(${target} DEPENDS ${output})
  set_property(GLOBAL APPEND PROPERTY VELAMEN_IMAGE_TARGETS ${target})
endfunction()
