target_link_libraries(bench_services_wire PRIVATE vlmsvc tinyxml_dep PkgConfig::NETTLE)
