# A small in-process server for the COM layer's own tests, and the services
# library, both loaded at run time through the class registry (never linked,
# so that unloading can be seen).
add_library(com_test_server SHARED ${CMAKE_SOURCE_DIR}/tests/com/fixture/CalcServer.cpp)
target_link_libraries(com_test_server PRIVATE zuvi_platform)
add_dependencies(${target} com_test_server vlmsvc)
target_compile_definitions(${target} PRIVATE
  CALC_SERVER_PATH="$<TARGET_FILE:com_test_server>" VLMSVC_PATH="$<TARGET_FILE:vlmsvc>")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(com_test_server PRIVATE -fno-gnu-unique)
endif()
