# zeb_library(<folder> [TARGET <name>] [ONLY <files>...] [EXCEPT <files>...] [DEPENDS <targets>...])
# One static library per source folder, named zeb_<folder>, built from every .cpp/.h of
# the folder. DEPENDS lists the targets it builds on (other zeb_ folders or packages).
# A folder that holds two layers names the files of the lower one (ONLY, with its own
# TARGET) and leaves them out of the folder's library (EXCEPT).
function(zeb_library folder)
  cmake_parse_arguments(ARG "" "TARGET" "ONLY;EXCEPT;DEPENDS" ${ARGN})
  if(NOT ARG_TARGET)
    set(ARG_TARGET zeb_${folder})
  endif()
  if(ARG_ONLY)
    list(TRANSFORM ARG_ONLY PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  foreach(excluded IN LISTS ARG_EXCEPT)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${ARG_TARGET} STATIC ${sources})
  target_include_directories(${ARG_TARGET} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_TARGET} PUBLIC ${ARG_DEPENDS})
  set_target_properties(${ARG_TARGET} PROPERTIES AUTOMOC ON)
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
