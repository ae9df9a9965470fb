# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(quantora_ui PRIVATE ACGButton.cpp Calc.cpp TapeView.cpp TapePrint.cpp
    SingleInstance.cpp QuitSignals.cpp)

add_executable(QUANTORA Calcmain.cpp)
target_link_libraries(QUANTORA PRIVATE quantora_ui)
quantora_warnings(QUANTORA)
set_target_properties(QUANTORA PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The help file lives beside the program; copied at every build so an edit reaches bin/.
add_custom_command(TARGET QUANTORA POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/data/CALC.ELP
        -DDEST=${CMAKE_BINARY_DIR}/bin/CALC.ELP -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/CopyIfPresent.cmake
    VERBATIM)
