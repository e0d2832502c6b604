# The end-to-end test synthesises SDL events.
target_link_libraries(${target} PRIVATE PkgConfig::SDL2)
