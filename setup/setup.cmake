# SPDX-License-Identifier: GPL-3.0-or-later
add_subdirectory(core)

# The windows, as a library so that the widget tests drive the same code.
add_library(setup_ui STATIC SetupLook.cpp Gauge.cpp ControlTable.cpp MessageArea.cpp Opening.cpp Drive.cpp
    Copy.cpp Group.cpp)
target_include_directories(setup_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(setup_ui PUBLIC setup_core Qt6::Widgets)
quantora_warnings(setup_ui)

add_executable(SETUP Setup.cpp)
target_link_libraries(SETUP PRIVATE setup_ui)
set_target_properties(SETUP PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
quantora_warnings(SETUP)

# The installation folder SETUP installs from: the read-me, the help file, the icon and both
# programs side by side, assembled by every build (the end-to-end test installs from it). The
# calculator is built by its own part of the tree, so it is added when that target exists once
# every directory has been read.
set(SETUP_DISK_FILES
    ${PROJECT_SOURCE_DIR}/data/README.1ST
    ${PROJECT_SOURCE_DIR}/data/CALC.ELP
    ${PROJECT_SOURCE_DIR}/data/quantora.png
    $<TARGET_FILE:SETUP>
    $<$<TARGET_EXISTS:QUANTORA>:$<TARGET_FILE:QUANTORA>>)
list(JOIN SETUP_DISK_FILES "|" _setup_disk_files)
set(_setup_disk_dir ${CMAKE_BINARY_DIR}/install-disk)
add_custom_target(install-disk ALL
    COMMAND ${CMAKE_COMMAND} -DDEST=${_setup_disk_dir} "-DFILES=${_setup_disk_files}"
        "-DSTRIP=${CMAKE_STRIP}"
        -P ${CMAKE_CURRENT_SOURCE_DIR}/MakeInstallDisk.cmake
    COMMENT "Assembling the installation folder ${_setup_disk_dir}"
    VERBATIM)
set_target_properties(install-disk PROPERTIES DISK_DIR ${_setup_disk_dir})
add_dependencies(install-disk SETUP)

function(setup_disk_needs_calculator)
    if(TARGET QUANTORA)
        add_dependencies(install-disk QUANTORA)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL setup_disk_needs_calculator)
