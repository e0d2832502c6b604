# The presenter tests read the window's pixels through SDL.
target_link_libraries(${target} PRIVATE PkgConfig::SDL2)
