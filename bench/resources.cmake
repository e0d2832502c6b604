# The peer: libpng's own reader; the container is built with TinyXML.
target_link_libraries(bench_resources PRIVATE PNG::PNG tinyxml_dep)
