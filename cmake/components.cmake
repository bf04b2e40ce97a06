# The library's components: one static library a folder of src/, with the components it builds
# on declared. kova_check_layers() fails the build when a file includes a header of a component
# that its own does not build on, directly or through another.

function(kova_component name)
  cmake_parse_arguments(C "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  add_library(kova_${name} STATIC ${srcs})
  target_include_directories(kova_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(kova_${name} PUBLIC Threads::Threads)
  foreach(dep IN LISTS C_DEPS)
    target_link_libraries(kova_${name} PUBLIC kova_${dep})
  endforeach()
  if(KOVA_FUZZ)
    # The library carries the coverage instrumentation, so that the fuzzer sees its branches.
    target_compile_options(kova_${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  string(REPLACE ";" "," deps "${C_DEPS}")
  set_property(GLOBAL APPEND PROPERTY KOVA_LAYERS "${name}=${deps}")
  set_property(GLOBAL APPEND PROPERTY KOVA_COMPONENTS kova_${name})
endfunction()

function(kova_check_layers)
  get_property(layers GLOBAL PROPERTY KOVA_LAYERS)
  string(REPLACE ";" "|" layers "${layers}")
  add_custom_target(kova_layers ALL
    COMMAND ${CMAKE_COMMAND} "-DLAYERS=${layers}" -DSRC=${PROJECT_SOURCE_DIR}/src
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that components include only what they build on" VERBATIM)
endfunction()
