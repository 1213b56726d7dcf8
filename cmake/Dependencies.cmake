# The third-party code the programs use, all from Debian:
#  - zlib as the mingw-w64 static library (libz-mingw-w64-dev);
#  - minizip and jsoncpp compiled here from Debian's source packages (scripts/fetch-sources
#    unpacks them under the build folder; on Windows point LUMORO_ZLIB_SOURCE_DIR and
#    LUMORO_JSONCPP_SOURCE_DIR at unpacked zlib and jsoncpp sources);
#  - stb_image and doctest, header only (libstb-dev, doctest-dev).

set(LUMORO_DEPS_SRC ${CMAKE_BINARY_DIR}/_deps/src)
file(GLOB _zlib_src_guess LIST_DIRECTORIES true ${LUMORO_DEPS_SRC}/zlib-*)
file(GLOB _jsoncpp_src_guess LIST_DIRECTORIES true ${LUMORO_DEPS_SRC}/libjsoncpp-*)
list(SORT _zlib_src_guess)
list(SORT _jsoncpp_src_guess)
foreach(_guess _zlib_src_guess _jsoncpp_src_guess)
  if(${_guess})
    list(GET ${_guess} -1 ${_guess})
  endif()
endforeach()
set(LUMORO_ZLIB_SOURCE_DIR "${_zlib_src_guess}" CACHE PATH "Unpacked zlib source (for contrib/minizip)")
set(LUMORO_JSONCPP_SOURCE_DIR "${_jsoncpp_src_guess}" CACHE PATH "Unpacked jsoncpp source")
if(NOT EXISTS "${LUMORO_ZLIB_SOURCE_DIR}/contrib/minizip/unzip.c")
  message(FATAL_ERROR "zlib source not found: run scripts/fetch-sources ${LUMORO_DEPS_SRC} or set LUMORO_ZLIB_SOURCE_DIR")
endif()
if(NOT EXISTS "${LUMORO_JSONCPP_SOURCE_DIR}/src/lib_json/json_reader.cpp")
  message(FATAL_ERROR "jsoncpp source not found: run scripts/fetch-sources ${LUMORO_DEPS_SRC} or set LUMORO_JSONCPP_SOURCE_DIR")
endif()

# zlib: the static archive, so nothing needs zlib1.dll at run time.
find_library(LUMORO_ZLIB_LIBRARY NAMES libz.a zlibstatic zlib z REQUIRED)
find_path(LUMORO_ZLIB_INCLUDE_DIR zlib.h REQUIRED)
add_library(zlib_static INTERFACE)
target_link_libraries(zlib_static INTERFACE ${LUMORO_ZLIB_LIBRARY})
target_include_directories(zlib_static INTERFACE ${LUMORO_ZLIB_INCLUDE_DIR})

# minizip: Debian's unzip.c forces NOUNCRYPT on, which removes the traditional PKWARE
# decryption that skin archives may use. We compile a copy with that one define dropped;
# the fetched source itself stays untouched.
set(_minizip_src ${LUMORO_ZLIB_SOURCE_DIR}/contrib/minizip)
set(_minizip_gen ${CMAKE_BINARY_DIR}/_deps/minizip)
file(READ ${_minizip_src}/unzip.c _unzip_c)
string(REGEX REPLACE "#ifndef NOUNCRYPT[ \t\r\n]+#define NOUNCRYPT[ \t\r\n]+#endif" "" _unzip_c_decrypting "${_unzip_c}")
if(_unzip_c_decrypting STREQUAL _unzip_c)
  message(STATUS "minizip: unzip.c does not force NOUNCRYPT; compiled as it is")
endif()
file(CONFIGURE OUTPUT ${_minizip_gen}/unzip.c CONTENT "${_unzip_c_decrypting}" @ONLY)
add_library(minizip STATIC ${_minizip_gen}/unzip.c ${_minizip_src}/ioapi.c)
target_include_directories(minizip PUBLIC ${_minizip_src})
target_link_libraries(minizip PUBLIC zlib_static)
# Third-party code: its warnings are not ours to fix.
target_compile_options(minizip PRIVATE -w)

# jsoncpp, static.
set(_json_src ${LUMORO_JSONCPP_SOURCE_DIR}/src/lib_json)
add_library(jsoncpp_static STATIC
  ${_json_src}/json_reader.cpp ${_json_src}/json_value.cpp ${_json_src}/json_writer.cpp)
target_include_directories(jsoncpp_static PUBLIC ${LUMORO_JSONCPP_SOURCE_DIR}/include)
target_include_directories(jsoncpp_static PRIVATE ${_json_src})
target_compile_options(jsoncpp_static PRIVATE -w)

# Header-only packages live in the build machine's /usr/include, which must not be on a
# cross compiler's include path as a whole: expose just their folders.
set(_hdr ${CMAKE_BINARY_DIR}/_deps/include)
foreach(_pair "stb;/usr/include/stb" "doctest;/usr/include/doctest")
  list(GET _pair 0 _name)
  list(GET _pair 1 _dir)
  if(EXISTS ${_dir} AND NOT EXISTS ${_hdr}/${_name})
    file(MAKE_DIRECTORY ${_hdr})
    file(CREATE_LINK ${_dir} ${_hdr}/${_name} SYMBOLIC)
  endif()
endforeach()
add_library(stb_image INTERFACE)
target_include_directories(stb_image INTERFACE ${_hdr})
add_library(doctest INTERFACE)
target_include_directories(doctest INTERFACE ${_hdr})

# One static library per source folder, made of every .cpp in it (new files are picked up
# at the next build). A folder that has no sources yet gives an empty interface library.
function(lumoro_folder_library name)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
