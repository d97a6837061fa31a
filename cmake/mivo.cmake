# Shared compile settings for the project's own targets.

# Strict warnings as errors on our code (third-party headers come in as -isystem).
function(mivo_strict target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations
    -Wsuggest-override -Wnon-virtual-dtor -Wshadow=local -Werror)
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
# A libFuzzer harness over one of our libraries (clang, fuzz preset only).
function(mivo_add_fuzzer name source library)
  add_executable(${name} ${source})
  # clang does not know GCC's -Wshadow=local from mivo_strict.
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined
                                         -Wno-unknown-warning-option)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${library})
  mivo_strict(${name})
endfunction()
include(cmake/subdirs.cmake)
