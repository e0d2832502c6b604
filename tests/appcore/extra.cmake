# The message tests synthesise SDL events.
target_link_libraries(${target} PRIVATE PkgConfig::SDL2)
