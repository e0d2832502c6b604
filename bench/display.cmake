# The surface blitters measure against pixman doing the same work.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_display PRIVATE PkgConfig::PIXMAN)
