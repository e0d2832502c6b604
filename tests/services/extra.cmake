# The suite calls the library's own classes and runs its test server in the
# same process.
target_link_libraries(${target} PRIVATE vlmsvc_objects tinyxml_dep)
# nettle's AES is the reference the library's own cipher is checked against.
target_link_libraries(${target} PRIVATE PkgConfig::NETTLE)
