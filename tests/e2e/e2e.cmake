# SPDX-License-Identifier: GPL-3.0-or-later
# Each case is one CTest test: it starts its own X server, so the cases run in parallel.
set(_e2e_cases keyboard-chain mouse-function-key memory-survives-restart second-start-raises-first
    dialog-solve-to-tape help-mode-topic)

foreach(_case IN LISTS _e2e_cases)
    add_test(NAME e2e_${_case}
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/quantora-e2e.sh $<TARGET_FILE:QUANTORA>
            ${PROJECT_SOURCE_DIR}/data/CALC.ELP ${_case})
    set(_env "LC_ALL=C.UTF-8")
    if(QUANTORA_SANITIZE)
        list(APPEND _env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
                         "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    set_tests_properties(e2e_${_case} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 180 LABELS e2e)
endforeach()
