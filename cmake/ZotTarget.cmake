# zot_platform_library(<name> [DEPS ...]): a static library of every .cpp in the current folder,
# exporting the folder as an include directory.
function(zot_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE zot_options)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zot_link_system_library(<target> <PUBLIC|PRIVATE> <imported target> <archive>...): links the
# system library through its imported target, or through its static archives (the ones it needs
# after it too, in that order) for a program whose property ZOT_LINK_ARCHIVES is on. Such a
# program starts without loading and relocating the shared libraries. Without every archive
# installed, every program links the shared library.
function(zot_link_system_library target scope imported)
  set(archives "")
  foreach(name IN LISTS ARGN)
    find_library(zot_archive NAMES ${name} NO_CACHE)
    if(NOT zot_archive)
      target_link_libraries(${target} ${scope} ${imported})
      return()
    endif()
    list(APPEND archives "${zot_archive}")
    unset(zot_archive)
  endforeach()
  set(on "$<BOOL:$<TARGET_PROPERTY:ZOT_LINK_ARCHIVES>>")
  target_link_libraries(${target} ${scope} "$<$<NOT:${on}>:${imported}>")
  foreach(archive IN LISTS archives)
    target_link_libraries(${target} ${scope} "$<${on}:${archive}>")
  endforeach()
  target_link_libraries(${target} ${scope} "$<${on}:${CMAKE_DL_LIBS}>" "$<${on}:m>")
endfunction()
