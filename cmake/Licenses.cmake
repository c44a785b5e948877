# The licences of the third-party works the delivery contains, collected into
# one file beside the programs (KX_LICENSES, set by the top-level
# CMakeLists.txt). Each text is the copyright file of the Debian package the
# work was built or installed from, read at build time; nothing of it is kept
# in the repository.
#
# Which program holds which work was read from the programs' link maps:
# minizip and pugixml are in the quiz tool only, the rest in both.

set(kx_licence_sections "")

# kx_licence(<work> <what it is> <where it is> <"package NAME" or "source package NAME"> <version>
#            <copyright file>)
function(kx_licence work what where package version copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "The copyright file of ${package} is missing: ${copyright}")
  endif()
  string(APPEND kx_licence_sections
         "kx_licence_section([[${work}]] [[${what}]] [[${where}]] [[${package} ${version}]] [[${copyright}]])\n")
  set(kx_licence_sections "${kx_licence_sections}" PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY kx_licence_files ${copyright})
endfunction()

# A work installed by a Debian package: the package that owns `file`.
function(kx_licence_of_installed work what where file)
  file(REAL_PATH ${file} file)
  execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "No Debian package owns ${file}, so its licence cannot be shipped")
  endif()
  string(REGEX REPLACE ":.*" "" package "${owner}")
  execute_process(COMMAND dpkg-query -W -f=\${Version} ${package} OUTPUT_VARIABLE version)
  kx_licence("${work}" "${what}" "${where}" "package ${package}" "${version}" /usr/share/doc/${package}/copyright)
  set(kx_licence_sections "${kx_licence_sections}" PARENT_SCOPE)
endfunction()

# A work tools/build-deps built from a Debian source package it unpacked.
function(kx_licence_of_source work what where package)
  file(GLOB source LIST_DIRECTORIES true ${KX_DEPS_DIR}/src/${package}-[0-9]*)
  if(NOT source)
    message(FATAL_ERROR "The source of ${package} is missing from ${KX_DEPS_DIR}/src")
  endif()
  list(GET source 0 source)
  file(STRINGS ${source}/debian/changelog first LIMIT_COUNT 1)
  string(REGEX REPLACE "^[^(]*[(]([^)]*)[)].*" "\\1" version "${first}")
  kx_licence("${work}" "${what}" "${where}" "source package ${package}" "${version}" ${source}/debian/copyright)
  set(kx_licence_sections "${kx_licence_sections}" PARENT_SCOPE)
endfunction()

set(kx_both "Kurvex.exe and Tessaro.exe")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
                OUTPUT_VARIABLE kx_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libmingwex.a
                OUTPUT_VARIABLE kx_mingwex OUTPUT_STRIP_TRAILING_WHITESPACE)
get_target_property(kx_zlib deps_zlib IMPORTED_LOCATION)

kx_licence_of_installed("DejaVu Sans Condensed" "the outline font the screen font's letters are drawn from"
                        "kurvex.fon" ${KX_SCREEN_FONT_LETTERS})
kx_licence_of_installed("zlib" "data compression" "${kx_both}" ${kx_zlib})
kx_licence_of_source("minizip" "reading and writing ZIP archives" "Tessaro.exe" zlib)
kx_licence_of_source("libpng" "reading and writing PNG pictures" "${kx_both}" libpng1.6)
kx_licence_of_source("libjpeg-turbo" "reading JPEG pictures" "${kx_both}" libjpeg-turbo)
kx_licence_of_source("pugixml" "reading and writing XML" "Tessaro.exe" pugixml)
kx_licence_of_installed("MinGW-w64 runtime and winpthreads" "the C runtime and threads of the Windows build"
                        "${kx_both}" ${kx_mingwex})
kx_licence_of_installed("GCC runtime libraries (libstdc++, libgcc)" "the C++ standard library and compiler support"
                        "${kx_both}" ${kx_libstdcxx})

set(kx_licence_table ${CMAKE_BINARY_DIR}/licences/sections.cmake)
file(CONFIGURE OUTPUT ${kx_licence_table} CONTENT "${kx_licence_sections}" @ONLY)
get_directory_property(kx_licence_files kx_licence_files)
add_custom_command(
  OUTPUT ${KX_LICENSES}
  COMMAND ${CMAKE_COMMAND} -DSECTIONS=${kx_licence_table} -DOUTPUT=${KX_LICENSES}
          -P ${CMAKE_CURRENT_LIST_DIR}/WriteLicenses.cmake
  DEPENDS ${kx_licence_table} ${kx_licence_files} ${CMAKE_CURRENT_LIST_DIR}/WriteLicenses.cmake
  COMMENT "Collecting the third-party licences"
  VERBATIM)
add_custom_target(kx_licenses ALL DEPENDS ${KX_LICENSES})
