# zot_embed_catalogs(TARGET <name> DIR <folder>)
# Builds a static library holding every <Catalog>.nls file of DIR as bytes, with the table
#   const ZOTEmbeddedCatalog* ZOTEmbeddedCatalogTable(std::size_t* count);
# The file list is globbed at configure time (CONFIGURE_DEPENDS re-globs on each build).
function(zot_embed_catalogs)
  cmake_parse_arguments(ARG "" "TARGET;DIR" "" ${ARGN})
  file(GLOB catalogs CONFIGURE_DEPENDS "${ARG_DIR}/*.nls")
  list(SORT catalogs)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_embedded.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DFILES=${catalogs}"
            -P "${PROJECT_SOURCE_DIR}/cmake/GenerateCatalogTable.cmake"
    DEPENDS ${catalogs} "${PROJECT_SOURCE_DIR}/cmake/GenerateCatalogTable.cmake"
    COMMENT "Embedding message catalogs"
    VERBATIM)
  add_library(${ARG_TARGET} STATIC "${out}")
  target_link_libraries(${ARG_TARGET} PRIVATE zot_options)
endfunction()
