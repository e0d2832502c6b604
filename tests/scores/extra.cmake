# The suite calls the library's classes directly and reuses the services
# suite's local SOAP test server.
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/services/SoapTestServer.cpp)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/services)
target_link_libraries(${target} PRIVATE vlmsvc_objects tinyxml_dep)
# The registration test installs the built library itself.
add_dependencies(${target} vlmsvc)
target_compile_definitions(${target} PRIVATE VLMSVC_PATH="$<TARGET_FILE:vlmsvc>")
