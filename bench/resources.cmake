# The peer: libpng's own reader.
target_link_libraries(bench_resources PRIVATE PNG::PNG)
