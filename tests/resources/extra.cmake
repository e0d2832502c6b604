# The container layout test checks the bytes with nettle and zlib directly.
target_link_libraries(${target} PRIVATE PkgConfig::NETTLE ZLIB::ZLIB tinyxml_dep)
