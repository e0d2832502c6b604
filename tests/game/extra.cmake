# The game's suites link the game's library, read the containers the build
# packs, and share the game's test kit.
target_link_libraries(${target} PRIVATE bakewhirl_game)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(${target} content)
