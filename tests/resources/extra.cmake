# The container layout test checks the bytes with nettle and zlib directly.
target_link_libraries(${target} PRIVATE PkgConfig::NETTLE ZLIB::ZLIB tinyxml_dep)
# The packer tool is run end to end.
add_dependencies(${target} datapack)
