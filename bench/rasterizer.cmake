# The rasterizer's peers: pixman's transformed composite and SDL's software
# renderer.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_${name} PRIVATE PkgConfig::PIXMAN PkgConfig::SDL2)
