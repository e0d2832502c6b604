# Reads the game window back from the X server; reaches SDL for the window.
find_package(X11 REQUIRED)
target_link_libraries(${target} PRIVATE X11::X11 X11::Xcomposite PkgConfig::SDL2)
# Real windows on the shared X server: run alone, so no other test window
# takes the focus or covers them while they read the screen back.
set(test_properties RUN_SERIAL TRUE)
# The pointer tests synthesise pointer moves, clicks and keys with XTest.
target_link_libraries(${target} PRIVATE X11::Xtst)
