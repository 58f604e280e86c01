# zeb_library(<folder> [DEPENDS <targets>...])
# One static library per source folder, named zeb_<folder>, built from every .cpp/.h of
# the folder. DEPENDS lists the targets it builds on (other zeb_ folders or packages).
function(zeb_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(zeb_${folder} STATIC ${sources})
  target_include_directories(zeb_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(zeb_${folder} PUBLIC ${ARG_DEPENDS})
  set_target_properties(zeb_${folder} PROPERTIES AUTOMOC ON)
endfunction()

# zeb_test(<folder> [DEPENDS <targets>...])
# One GoogleTest executable per tested folder, built from tests/<folder>/*.cpp, each test
# registered with CTest under the label <folder>.
function(zeb_test folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE zeb_test_main ${ARG_DEPENDS} GTest::gmock)
  set_target_properties(test_${folder} PROPERTIES AUTOMOC ON)
  # Tests never touch the user's or the machine's real settings: every folder the program
  # writes to by default points into the build tree.
  set(sandbox ${CMAKE_CURRENT_BINARY_DIR}/sandbox)
  file(MAKE_DIRECTORY ${sandbox})
  gtest_discover_tests(test_${folder}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${folder} ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;XDG_DATA_HOME=${sandbox}/data;XDG_CONFIG_HOME=${sandbox}/config;ZEB_REGISTRE_MACHINE=${sandbox}/registre-machine;ZEB_REGISTRE_UTILISATEUR=${sandbox}/registre-utilisateur;ZEB_DOSSIER_PARAMETRES=${sandbox}/parametres;ZEB_DOSSIER_UNITES=${sandbox}/unites;ZEB_DOSSIER_CREDENTIALS=${sandbox}/credentials")
endfunction()
