# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_Calc GUI SOURCES tst_Calc.cpp LIBS quantora_ui)

quantora_add_test(tst_SingleInstance GUI SOURCES tst_SingleInstance.cpp LIBS quantora_ui)
target_compile_definitions(tst_SingleInstance PRIVATE QUANTORA_EXE="$<TARGET_FILE:QUANTORA>")
add_dependencies(tst_SingleInstance QUANTORA)
