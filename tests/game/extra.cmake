# The game's suites link the game's library, read the containers the build
# packs, and share the game's test kit.
target_link_libraries(${target} PRIVATE bakewhirl_game)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(${target} content)
# The greedy player the balance tests use, and its program (balance_player,
# run by scripts/balance.sh).
target_sources(${target} PRIVATE ${dir}/fixture/GreedyPlayer.cpp)
target_include_directories(${target} PRIVATE ${dir}/fixture)
add_executable(balance_player ${dir}/fixture/BalancePlayer.cpp ${dir}/fixture/GreedyPlayer.cpp)
target_include_directories(balance_player PRIVATE ${dir}/fixture ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(balance_player PRIVATE BALANCE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           BALANCE_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
target_link_libraries(balance_player PRIVATE bakewhirl_game tinyxml_dep)
add_dependencies(balance_player content)
