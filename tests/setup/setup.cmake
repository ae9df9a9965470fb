# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_TargetCheck SOURCES tst_TargetCheck.cpp LIBS setup_core Qt6::Core)
quantora_add_test(tst_FileCopy SOURCES tst_FileCopy.cpp LIBS setup_core Qt6::Core)
quantora_add_test(tst_ProgramGroups SOURCES tst_ProgramGroups.cpp LIBS setup_core Qt6::Core)
quantora_add_test(tst_SetupDialogs SOURCES tst_SetupDialogs.cpp LIBS setup_ui GUI)

# The real SETUP on a virtual X server, driven with xdotool, installing from a copy of the
# installation folder the build assembles; the installed calculator is started afterwards.
add_test(NAME tst_SetupOnXvfb
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_setup_xvfb.sh
        $<TARGET_PROPERTY:install-disk,DISK_DIR>)
set(_setup_xvfb_env "LC_ALL=C.UTF-8")
if(QUANTORA_SANITIZE)
    list(APPEND _setup_xvfb_env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
set_tests_properties(tst_SetupOnXvfb PROPERTIES ENVIRONMENT "${_setup_xvfb_env}" TIMEOUT 180
    SKIP_RETURN_CODE 77)
