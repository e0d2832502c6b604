# The level-play suites link the game's library and share the game's test
# kit; they make their own data files.
target_link_libraries(${target} PRIVATE bakewhirl_game)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
