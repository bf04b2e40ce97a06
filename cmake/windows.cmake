# The Windows build of the library (WINKOVA.dll, x64 and x86), cross-built with MinGW-w64 from
# the same sources: the platform layer's Windows implementations (src/platform/win) take the
# place of the POSIX ones, FreeType, zint, libpng and libjpeg-turbo come static from
# build/windows/deps (made by scripts/windows/setup.sh deps), and the C and C++ runtimes are
# linked in (CMakeLists.txt), so that the DLL needs only Windows system DLLs.

set(KOVA_WIN_DEPS ${PROJECT_SOURCE_DIR}/build/windows/deps/${CMAKE_SYSTEM_PROCESSOR}
    CACHE PATH "FreeType, zint, libpng, libjpeg-turbo and GoogleTest built for this architecture")
foreach(lib libfreetype.a libzint-static.a libpng16.a libjpeg.a)
  if(NOT EXISTS ${KOVA_WIN_DEPS}/lib/${lib})
    message(FATAL_ERROR "${lib} for Windows is missing in ${KOVA_WIN_DEPS}: "
                        "run scripts/windows/setup.sh deps")
  endif()
endforeach()
list(PREPEND CMAKE_FIND_ROOT_PATH ${KOVA_WIN_DEPS})
# zlib (for libpng) from the MinGW package, linked static.
find_library(KOVA_WIN_ZLIB NAMES libz.a REQUIRED)

# The Windows half of the platform layer (src/platform/posix holds the other).
file(GLOB kova_win_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/win/*.cpp)
target_sources(kova_platform PRIVATE ${kova_win_srcs})

# Windows 7 and later; wide-character Windows functions; no min and max macros. On the lowest
# component, so that every component and every program sees them.
target_compile_definitions(kova_codes PUBLIC _WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE
                                             WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(kova_platform PUBLIC ws2_32 setupapi winspool gdi32 user32 shell32 ole32)

# Pictures from PNG and JPEG files; the preview's PNG output.
add_library(kova_win_png INTERFACE)
target_include_directories(kova_win_png INTERFACE ${KOVA_WIN_DEPS}/include)
target_link_libraries(kova_win_png INTERFACE ${KOVA_WIN_DEPS}/lib/libpng16.a ${KOVA_WIN_ZLIB})
target_link_libraries(kova_graphics PUBLIC kova_win_png ${KOVA_WIN_DEPS}/lib/libjpeg.a)
target_include_directories(kova_graphics PRIVATE ${KOVA_WIN_DEPS}/include)

# zint draws the symbols that are sent as pictures and those of the preview; its static library
# is used without its import declarations.
foreach(component symbols2d preview)
  target_include_directories(kova_${component} PRIVATE ${KOVA_WIN_DEPS}/include)
  target_compile_definitions(kova_${component} PRIVATE ZINT_STATIC)
  target_link_libraries(kova_${component} PUBLIC ${KOVA_WIN_DEPS}/lib/libzint-static.a)
endforeach()
target_link_libraries(kova_preview PUBLIC kova_win_png)

# The rendered text (and the preview's, through the fonts): FreeType; faces are found with GDI.
target_include_directories(kova_fonts PUBLIC ${KOVA_WIN_DEPS}/include/freetype2)
target_link_libraries(kova_fonts PUBLIC ${KOVA_WIN_DEPS}/lib/libfreetype.a)

# The module-definition file: undecorated names with the ordinals of the export list. On x86 the
# functions are __stdcall ("name@N" inside the objects): the file is decorated from the objects
# before the link (cmake/windows_stdcall_def.cmake).
function(kova_apply_windows_exports target list_file)
  file(STRINGS ${list_file} lines)
  set(def "LIBRARY WINKOVA.dll\nEXPORTS\n")
  set(seen "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]+@([0-9]+)$")
      set(entry "${CMAKE_MATCH_1} = ${CMAKE_MATCH_2}")
      set(ordinal ${CMAKE_MATCH_3})
    elseif(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+@([0-9]+)$")
      set(entry "${CMAKE_MATCH_1}")
      set(ordinal ${CMAKE_MATCH_2})
    else()
      message(FATAL_ERROR "export list: '${line}' has no ordinal (\"name @N\")")
    endif()
    if(ordinal IN_LIST seen)
      message(FATAL_ERROR "export list: ordinal ${ordinal} is given twice")
    endif()
    list(APPEND seen ${ordinal})
    string(APPEND def "  ${entry} @${ordinal}\n")
  endforeach()
  set(def_file ${CMAKE_CURRENT_BINARY_DIR}/WINKOVA.def)
  file(WRITE ${def_file} "${def}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/winkova_version.rc)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # x86: the decorated names are read from the objects just before the link.
    set(x86_def ${CMAKE_CURRENT_BINARY_DIR}/WINKOVA-x86.def)
    add_custom_command(
      TARGET ${target} PRE_LINK
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${target}>,,>"
              -DIN=${def_file} -DOUT=${x86_def} -P ${PROJECT_SOURCE_DIR}/cmake/windows_stdcall_def.cmake
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      VERBATIM)
    target_link_options(${target} PRIVATE ${x86_def} -Wl,--kill-at)
    # The import library keeps the decorated names, each leading to its undecorated export.
    add_custom_command(
      TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_DLLTOOL} -k -d ${x86_def} -D WINKOVA.dll -l $<TARGET_LINKER_FILE:${target}>
      VERBATIM)
  else()
    target_sources(${target} PRIVATE ${def_file})
  endif()
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME WINKOVA IMPORT_PREFIX lib
                                             IMPORT_SUFFIX .dll.a)

  # The version resource: the numbers and the version text of the library.
  file(READ ${PROJECT_SOURCE_DIR}/src/core/version.h version_header)
  if(NOT version_header MATCHES "kVersionNumber = ([0-9]+)")
    message(FATAL_ERROR "the version number is missing in src/core/version.h")
  endif()
  set(number ${CMAKE_MATCH_1})
  math(EXPR major "${number} / 100")
  math(EXPR minor "${number} % 100")
  if(minor LESS 10)
    set(minor2 "0${minor}")
  else()
    set(minor2 "${minor}")
  endif()
  set(KOVA_RC_MAJOR ${major})
  set(KOVA_RC_MINOR ${minor})
  set(KOVA_RC_VERSION "${major}.${minor2}")
  set(KOVA_RC_TEXT "Version: ${major}.${minor2} QZ")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/winkova_version.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/winkova_version.rc @ONLY)
endfunction()
