# The map screen's suite links the game's library, reads the containers the
# build packs for its pictures, and shares the game's test kit.
target_link_libraries(${target} PRIVATE bakewhirl_game)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(${target} content)
