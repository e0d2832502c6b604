# The peers: zlib and libdeflate for the container, TinyXML and pugixml for the
# pull parser.
pkg_check_modules(PUGIXML_BENCH REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(bench_data PRIVATE tinyxml_dep ZLIB::ZLIB PkgConfig::LIBDEFLATE PkgConfig::PUGIXML_BENCH)
# The game's own XML files, read in place.
target_compile_definitions(bench_data PRIVATE BENCH_CONFIG_DIR="${CMAKE_SOURCE_DIR}/content/config")
