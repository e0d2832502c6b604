# The font benchmarks measure against pixman compositing the same glyphs.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_fonts PRIVATE PkgConfig::PIXMAN)
