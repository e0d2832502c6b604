# Packs the game's content into its data containers in data/ beside the
# program, with the project's own datapack: content/images/ (manifest,
# pictures, sounds, fonts) -> data/images.dat, content/config/ (game XML) ->
# data/config_eng.dat, content/music/ -> data/music.dat.  Only committed files
# are packed; no content tool runs here.  Sources that sit beside their
# outputs (SVG, scripts, scores, notes, row lists) stay out of the containers.
set(CONTENT_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set(content_containers)
foreach(pair IN ITEMS "images:images.dat" "config:config_eng.dat" "music:music.dat")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 folder)
  list(GET pair 1 container)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/${folder}/*)
  set(stage ${CMAKE_BINARY_DIR}/content-stage/${folder})
  add_custom_command(OUTPUT ${CONTENT_DATA_DIR}/${container}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/content/${folder} -DSTAGE=${stage}
            -P ${CMAKE_SOURCE_DIR}/content/stage-content.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CONTENT_DATA_DIR}
    COMMAND datapack pack ${stage} ${CONTENT_DATA_DIR}/${container}
    DEPENDS datapack ${content_files} ${CMAKE_SOURCE_DIR}/content/stage-content.cmake
    COMMENT "Packing content/${folder} into data/${container}"
    VERBATIM)
  list(APPEND content_containers ${CONTENT_DATA_DIR}/${container})
endforeach()
add_custom_target(content ALL DEPENDS ${content_containers})
