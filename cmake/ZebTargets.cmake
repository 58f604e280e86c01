# The layer table: ZEB_COUCHE_<folder> lists the folders <folder> builds on directly.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/couches.txt ZEB_LIGNES_COUCHES REGEX "^[a-z]+:")
foreach(ligne IN LISTS ZEB_LIGNES_COUCHES)
  string(REGEX MATCH "^([a-z]+):(.*)$" _ "${ligne}")
  string(STRIP "${CMAKE_MATCH_2}" dessous)
  separate_arguments(dessous)
  set(ZEB_COUCHE_${CMAKE_MATCH_1} ${dessous})
  list(APPEND ZEB_DOSSIERS_COUCHES ${CMAKE_MATCH_1})
endforeach()

# zeb_folder_targets(<folder> <out-var>): the zeb_ targets of the folders <folder> builds on.
function(zeb_folder_targets folder out)
  if(NOT folder IN_LIST ZEB_DOSSIERS_COUCHES)
    message(FATAL_ERROR "Folder '${folder}' is missing from cmake/couches.txt")
  endif()
  list(TRANSFORM ZEB_COUCHE_${folder} PREPEND zeb_ OUTPUT_VARIABLE cibles)
  set(${out} ${cibles} PARENT_SCOPE)
endfunction()

# zeb_library(<folder> [DEPENDS <packages>...])
# One static library per source folder, named zeb_<folder>, built from every .cpp/.h of
# the folder. It links the folders cmake/couches.txt says it builds on, and the packages
# listed in DEPENDS.
function(zeb_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  zeb_folder_targets(${folder} dessous)
  add_library(zeb_${folder} STATIC ${sources})
  target_include_directories(zeb_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(zeb_${folder} PUBLIC ${dessous} ${ARG_DEPENDS})
  set_target_properties(zeb_${folder} PROPERTIES AUTOMOC ON)
endfunction()

# zeb_test(<folder> [BOUCLE_EPOLL] [NAME <name>] [SUBFOLDER <dir>] [DEPENDS <targets>...])
# One GoogleTest executable per tested folder, built from tests/<folder>/*.cpp, each test
# registered with CTest under the label <folder>. BOUCLE_EPOLL runs the program on the
# relay's epoll event dispatcher; NAME and SUBFOLDER make a second program of the folder
# (test_<name>, from tests/<folder>/<dir>/*.cpp) under the same label.
function(zeb_test folder)
  cmake_parse_arguments(ARG "BOUCLE_EPOLL" "NAME;SUBFOLDER" "DEPENDS" ${ARGN})
  set(nom ${folder})
  if(ARG_NAME)
    set(nom ${ARG_NAME})
  endif()
  set(dossier ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_SUBFOLDER)
    set(dossier ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SUBFOLDER})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dossier}/*.cpp ${dossier}/*.h)
  set(entree zeb_test_main)
  if(ARG_BOUCLE_EPOLL)
    set(entree zeb_test_main_epoll)
  endif()
  add_executable(test_${nom} ${sources})
  target_link_libraries(test_${nom} PRIVATE ${entree} ${ARG_DEPENDS} GTest::gmock)
  set_target_properties(test_${nom} PROPERTIES AUTOMOC ON)
  # Tests never touch the user's or the machine's real settings: every folder the program
  # writes to by default points into the build tree.
  set(sandbox ${CMAKE_CURRENT_BINARY_DIR}/sandbox)
  file(MAKE_DIRECTORY ${sandbox})
  gtest_discover_tests(test_${nom}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${folder} ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;XDG_DATA_HOME=${sandbox}/data;XDG_CONFIG_HOME=${sandbox}/config;ZEB_REGISTRE_MACHINE=${sandbox}/registre-machine;ZEB_REGISTRE_UTILISATEUR=${sandbox}/registre-utilisateur;ZEB_DOSSIER_PARAMETRES=${sandbox}/parametres;ZEB_DOSSIER_UNITES=${sandbox}/unites;ZEB_DOSSIER_CREDENTIALS=${sandbox}/credentials")
endfunction()
