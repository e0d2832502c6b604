# The board frame on a 5-6-5 screen: the same program as bench_board.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_board565 PRIVATE bakewhirl_game PkgConfig::PIXMAN)
target_compile_definitions(bench_board565 PRIVATE BENCH_DATA_DIR="${CMAKE_BINARY_DIR}/data")
add_dependencies(bench_board565 content)
