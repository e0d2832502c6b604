# The end-to-end suite: the scripted player over the whole game (it links the
# game, reads the containers the build packs, and uses the game suite's
# fixtures and the player in tests/game/fixture; a whole career takes a few
# minutes), and the recorded demos played on the built program
# (scripts/record-demos.sh records them).
target_link_libraries(${target} PRIVATE bakewhirl_game)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/game
                           ${CMAKE_SOURCE_DIR}/tests/game/fixture)
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/game/fixture/CareerPlayer.cpp
               ${CMAKE_SOURCE_DIR}/tests/game/fixture/GreedyPlayer.cpp)
add_dependencies(${target} bakewhirl content vlmsvc)
target_compile_definitions(${target} PRIVATE BAKEWHIRL_PROGRAM="$<TARGET_FILE:bakewhirl>")
# Under the thread sanitizer the instrumented program plays the demos some
# ten times slower than plain.
if(BAKEWHIRL_SANITIZE MATCHES "thread")
  set(test_properties TIMEOUT 7200)
else()
  set(test_properties TIMEOUT 1800)
endif()
# The program with the career player at the mouse, which scripts/record-demos.sh
# records the demos that play the board with.
add_executable(demo_driver ${CMAKE_SOURCE_DIR}/tests/e2e/fixture/DemoDriver.cpp
                           ${CMAKE_SOURCE_DIR}/tests/game/fixture/CareerPlayer.cpp
                           ${CMAKE_SOURCE_DIR}/tests/game/fixture/GreedyPlayer.cpp)
target_include_directories(demo_driver PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/game/fixture)
target_link_libraries(demo_driver PRIVATE bakewhirl_game)
target_compile_definitions(demo_driver PRIVATE BAKEWHIRL_PROGRAM="$<TARGET_FILE:bakewhirl>")
add_dependencies(demo_driver bakewhirl content vlmsvc)
