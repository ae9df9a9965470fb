# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and tape benchmarks of the calculator window; bench/run-window-bench.sh runs them.
find_package(X11 REQUIRED)
add_executable(bench_window_startup_probe window_startup_probe.cpp)
target_link_libraries(bench_window_startup_probe PRIVATE X11::X11)
quantora_warnings(bench_window_startup_probe)

add_executable(bench_window_bare window_bare.cpp)
target_link_libraries(bench_window_bare PRIVATE Qt6::Widgets)
quantora_warnings(bench_window_bare)

add_executable(bench_window_tape window_tape.cpp)
target_link_libraries(bench_window_tape PRIVATE quantora_ui)
quantora_warnings(bench_window_tape)
