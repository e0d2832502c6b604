# The suite reads the containers the build packs and the manifest with TinyXML.
add_dependencies(${target} content)
target_link_libraries(${target} PRIVATE tinyxml_dep)

# The customer and level-text rules (content/config/check_customers.py), run
# on the shipped files and on copies broken one rule at a time; the
# configuration checks (content/config/check_config.py, with the kitchens'
# check_kitchen.py) over the committed files, and the kitchen checker's own
# cases.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME ContentConfig.CustomerAndTextRules
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/content/config_rules_test.py
                   ${CMAKE_SOURCE_DIR}/content)
  add_test(NAME ContentConfig.CheckConfigFindsNoFault
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/content/config/check_config.py ${CMAKE_SOURCE_DIR}/content)
  add_test(NAME ContentConfig.KitchenCheckerCases
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_kitchen_test.py)
  set_tests_properties(ContentConfig.CustomerAndTextRules ContentConfig.CheckConfigFindsNoFault
                       ContentConfig.KitchenCheckerCases
                       PROPERTIES LABELS content ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endif()

# The tutorials: the list, each script's events, orders and frames, the
# tutorial kitchen, walk graph and heroine (content/config/check_tutorials.py).
if(Python3_Interpreter_FOUND)
  add_test(NAME ContentConfig.TutorialScriptsAreSound
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/content/config/check_tutorials.py ${CMAKE_SOURCE_DIR}/content)
  set_tests_properties(ContentConfig.TutorialScriptsAreSound
                       PROPERTIES LABELS content ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endif()

# Every day's schedule against its kitchen (ScheduleKitchenTest.cpp) reads the
# packed configuration with the game's own readers and its test kit.
target_link_libraries(${target} PRIVATE bakewhirl_game)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
