# Shared compile settings for the project's own targets.

# Strict warnings as errors on our code (third-party headers come in as -isystem).
# GCC builds everything, clang only the fuzz build; a warning that one of them
# lacks is given here for the other only. (clang has no counterpart of GCC's
# -Wshadow=local: its -Wshadow also covers globals.)
function(mivo_strict target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations
    -Wsuggest-override -Wnon-virtual-dtor -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()

# stb (Debian's libstb-dev) is header-only; its folder is added on its own so
# that the cross builds never see the rest of the host's /usr/include.
set(MIVO_STB_DIR /usr/include/stb CACHE PATH "Folder holding stb_image.h")
function(mivo_use_stb target)
  target_include_directories(${target} SYSTEM PRIVATE ${MIVO_STB_DIR})
endfunction()

# zlib: Debian's natively, libz-mingw-w64-dev's static archive for Windows so
# that nothing imports zlib1.dll.
function(mivo_use_zlib target)
  if(WIN32)
    target_link_libraries(${target} PRIVATE ${CMAKE_FIND_ROOT_PATH}/lib/libz.a)
    target_include_directories(${target} SYSTEM PRIVATE ${CMAKE_FIND_ROOT_PATH}/include)
  else()
    find_package(ZLIB REQUIRED)
    target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
  endif()
endfunction()
# Fuzz builds (MIVO_FUZZ, clang) compile the code of the calling folder and its
# subfolders with libFuzzer's coverage hooks and the sanitizers, so that the
# fuzzers see and check the code they exercise, not just their harnesses.
# Folders that a fuzzer reaches call this before declaring their targets.
function(mivo_instrument_for_fuzzing)
  if(MIVO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  endif()
endfunction()

# A libFuzzer harness over one of our libraries (fuzz builds only). Its seed
# corpus is the corpus/ folder beside it, or the folders given after CORPUS;
# fuzz/run-corpus replays every harness over its corpus.
function(mivo_add_fuzzer name source library)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" CORPUS)
  if(NOT arg_CORPUS)
    set(arg_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  endif()
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${library})
  mivo_strict(${name})
  set_property(GLOBAL APPEND PROPERTY MIVO_FUZZERS ${name})
  set_property(TARGET ${name} PROPERTY MIVO_CORPUS ${arg_CORPUS})
endfunction()
include(cmake/subdirs.cmake)
