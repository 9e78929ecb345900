# libxml2 and libzip for the Windows build: Debian's own sources of the versions the Linux build
# links (fetched by scripts/fetch-windows-sources), cross-built once as static libraries with this
# build's toolchain and reused by every later build. libxml2 is fed UTF-8 only (the platform floor
# converts code page 949), so it needs no iconv; libzip packs with zlib and Windows' own crypto.
include(ExternalProject)

set(PLIMO_DEBIAN_SOURCES ${CMAKE_SOURCE_DIR}/build/debian-sources)
set(PLIMO_BOOK_LIBRARIES_PREFIX ${CMAKE_BINARY_DIR}/book-libraries)

function(plimo_debian_source package out)
  execute_process(COMMAND dpkg-query -W -f=\${source:Version} ${package}-dev
                  OUTPUT_VARIABLE version RESULT_VARIABLE failed)
  set(folder ${PLIMO_DEBIAN_SOURCES}/${package}-${version})
  if(failed OR NOT EXISTS ${folder}/debian/changelog)
    message(FATAL_ERROR "The Windows build needs Debian's source of ${package} ${version} in ${folder}: "
                        "run scripts/install-deps (it fetches it with scripts/fetch-windows-sources).")
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

plimo_debian_source(libxml2 libxml2_source)
plimo_debian_source(libzip libzip_source)

set(common_arguments
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_INSTALL_LIBDIR=lib
    -DBUILD_SHARED_LIBS=OFF)

ExternalProject_Add(libxml2_windows
  SOURCE_DIR ${libxml2_source}
  INSTALL_DIR ${PLIMO_BOOK_LIBRARIES_PREFIX}
  CMAKE_ARGS ${common_arguments}
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_ICU=OFF
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF
    -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_MODULES=OFF
  BUILD_BYPRODUCTS <INSTALL_DIR>/lib/libxml2.a)

ExternalProject_Add(libzip_windows
  SOURCE_DIR ${libzip_source}
  INSTALL_DIR ${PLIMO_BOOK_LIBRARIES_PREFIX}
  CMAKE_ARGS ${common_arguments}
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF
    -DENABLE_WINDOWS_CRYPTO=ON
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  BUILD_BYPRODUCTS <INSTALL_DIR>/lib/libzip.a)

# The imported targets name the installed files before the first build makes them.
file(MAKE_DIRECTORY ${PLIMO_BOOK_LIBRARIES_PREFIX}/include/libxml2)

add_library(plimo_libxml2 STATIC IMPORTED GLOBAL)
set_target_properties(plimo_libxml2 PROPERTIES
  IMPORTED_LOCATION ${PLIMO_BOOK_LIBRARIES_PREFIX}/lib/libxml2.a
  INTERFACE_INCLUDE_DIRECTORIES ${PLIMO_BOOK_LIBRARIES_PREFIX}/include/libxml2
  INTERFACE_COMPILE_DEFINITIONS LIBXML_STATIC
  INTERFACE_LINK_LIBRARIES ws2_32)
add_dependencies(plimo_libxml2 libxml2_windows)

add_library(plimo_libzip STATIC IMPORTED GLOBAL)
set_target_properties(plimo_libzip PROPERTIES
  IMPORTED_LOCATION ${PLIMO_BOOK_LIBRARIES_PREFIX}/lib/libzip.a
  INTERFACE_INCLUDE_DIRECTORIES ${PLIMO_BOOK_LIBRARIES_PREFIX}/include
  INTERFACE_COMPILE_DEFINITIONS ZIP_STATIC
  INTERFACE_LINK_LIBRARIES "${CMAKE_FIND_ROOT_PATH}/lib/libz.a;bcrypt")
add_dependencies(plimo_libzip libzip_windows)
