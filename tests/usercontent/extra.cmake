# The suite calls the library's content classes directly, talks to the local
# SOAP test server of the shared test kits, and drives the installer with a
# fake install component loaded through the class registry.
target_include_directories(${target} PRIVATE ${dir}/fixture)
target_link_libraries(${target} PRIVATE vlmsvc_objects tinyxml_dep)
add_dependencies(${target} vlmsvc)
add_library(fake_install_server SHARED ${dir}/fixture/FakeInstallServer.cpp)
target_include_directories(fake_install_server PRIVATE ${dir}/fixture)
target_link_libraries(fake_install_server PRIVATE zuvi_platform)
add_dependencies(${target} fake_install_server)
target_compile_definitions(${target} PRIVATE
  FAKE_INSTALL_PATH="$<TARGET_FILE:fake_install_server>" VLMSVC_PATH="$<TARGET_FILE:vlmsvc>")
