# The main menu's suite links the game's library, shares the game's test kit
# and its start-up fixture, and draws the menu from the packed containers.
target_link_libraries(${target} PRIVATE bakewhirl_game tinyxml_dep)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/game)
add_dependencies(${target} content)
