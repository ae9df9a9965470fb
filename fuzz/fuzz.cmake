# SPDX-License-Identifier: GPL-3.0-or-later
# The core is instrumented for coverage and checked by the sanitizers; each target links the
# libFuzzer driver.
set(_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
target_compile_options(quantora_core PRIVATE ${_fuzz_flags})

function(quantora_add_fuzzer name)
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE quantora_core)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${_fuzz_flags})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    quantora_warnings(${name})
endfunction()

quantora_add_fuzzer(fuzz_TextToNumber)
quantora_add_fuzzer(fuzz_GeneralFormat)
quantora_add_fuzzer(fuzz_FormatNumber)
quantora_add_fuzzer(fuzz_ProfileFile)
quantora_add_fuzzer(fuzz_HelpFile)
quantora_add_fuzzer(fuzz_CalcEngine)
