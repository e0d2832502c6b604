# The peers: zlib alone for the container, TinyXML for the pull parser.
target_link_libraries(bench_data PRIVATE tinyxml_dep ZLIB::ZLIB)
