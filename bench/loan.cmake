# SPDX-License-Identifier: GPL-3.0-or-later
find_package(benchmark REQUIRED)
add_executable(bench_loan loan.cpp)
target_link_libraries(bench_loan PRIVATE quantora_core benchmark::benchmark)
quantora_warnings(bench_loan)
