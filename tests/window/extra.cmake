# Reads the game window back from the X server; reaches SDL for the window.
find_package(X11 REQUIRED)
target_link_libraries(${target} PRIVATE X11::X11 PkgConfig::SDL2)
