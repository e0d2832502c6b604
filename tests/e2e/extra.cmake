# The scripted player over the whole game: it links the game, reads the
# containers the build packs, and uses the game suite's fixtures and the
# player in tests/game/fixture.  A whole career takes a few minutes.
target_link_libraries(${target} PRIVATE bakewhirl_game)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/game
                           ${CMAKE_SOURCE_DIR}/tests/game/fixture)
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/game/fixture/CareerPlayer.cpp
               ${CMAKE_SOURCE_DIR}/tests/game/fixture/GreedyPlayer.cpp)
add_dependencies(${target} content)
set(test_properties TIMEOUT 1800)
