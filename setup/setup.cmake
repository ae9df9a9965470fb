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
