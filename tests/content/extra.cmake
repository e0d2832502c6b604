# The suite reads the containers the build packs and the manifest with TinyXML.
add_dependencies(${target} content)
target_link_libraries(${target} PRIVATE tinyxml_dep)

# The customer and level-text rules (content/config/check_customers.py), run
# on the shipped files and on copies broken one rule at a time.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME ContentConfig.CustomerAndTextRules
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/content/config_rules_test.py
                   ${CMAKE_SOURCE_DIR}/content)
  set_tests_properties(ContentConfig.CustomerAndTextRules PROPERTIES LABELS content)
endif()
