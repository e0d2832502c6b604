# The board frame runs the game on its packed containers and measures
# against pixman compositing the same draws.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_board PRIVATE bakewhirl_game PkgConfig::PIXMAN)
target_compile_definitions(bench_board PRIVATE BENCH_DATA_DIR="${CMAKE_BINARY_DIR}/data")
add_dependencies(bench_board content)
