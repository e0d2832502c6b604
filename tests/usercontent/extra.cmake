# The suite calls the library's content classes directly, reuses the local
# SOAP test server and the score suite's fixtures, and drives the installer
# with a fake install component loaded through the class registry.
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/services/SoapTestServer.cpp)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/services ${CMAKE_SOURCE_DIR}/tests/scores
                                             ${dir}/fixture)
target_link_libraries(${target} PRIVATE vlmsvc_objects tinyxml_dep)
add_dependencies(${target} vlmsvc)
add_library(fake_install_server SHARED ${dir}/fixture/FakeInstallServer.cxx)
target_include_directories(fake_install_server PRIVATE ${dir}/fixture)
target_link_libraries(fake_install_server PRIVATE zuvi_platform)
add_dependencies(${target} fake_install_server)
target_compile_definitions(${target} PRIVATE
  FAKE_INSTALL_PATH="$<TARGET_FILE:fake_install_server>" VLMSVC_PATH="$<TARGET_FILE:vlmsvc>")
