# The game's suites link the game's library, read the containers the build
# packs, and share the game's test kit.
target_link_libraries(${target} PRIVATE bakewhirl_game)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(${target} content)
# The greedy player that some board tests play a day with.
target_sources(${target} PRIVATE ${dir}/fixture/GreedyPlayer.cpp)
target_include_directories(${target} PRIVATE ${dir}/fixture)
# The career player's balance table (balance_player, run by scripts/balance.sh)
# and the soak (soak_player, run by scripts/soak.sh under the address
# sanitizer): both play whole careers with tests/game/fixture/CareerPlayer.
add_executable(balance_player ${dir}/fixture/BalancePlayer.cpp ${dir}/fixture/CareerPlayer.cpp
               ${dir}/fixture/GreedyPlayer.cpp)
add_executable(soak_player ${dir}/fixture/SoakPlayer.cpp ${dir}/fixture/CareerPlayer.cpp ${dir}/fixture/GreedyPlayer.cpp)
foreach(player balance_player soak_player)
  target_include_directories(${player} PRIVATE ${dir}/fixture ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${player} PRIVATE PLAYER_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  target_link_libraries(${player} PRIVATE bakewhirl_game tinyxml_dep)
  add_dependencies(${player} content)
endforeach()
