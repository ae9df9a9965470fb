# SPDX-License-Identifier: GPL-3.0-or-later
# Reference check of the number routines against MPFR (Debian libmpfr-dev); run by hand.
find_path(MPFR_INCLUDE_DIR mpfr.h REQUIRED)
find_library(MPFR_LIBRARY mpfr REQUIRED)
find_library(GMP_LIBRARY gmp REQUIRED)
add_executable(reference_check reference.cpp)
target_include_directories(reference_check PRIVATE ${MPFR_INCLUDE_DIR})
target_link_libraries(reference_check PRIVATE quantora_core ${MPFR_LIBRARY} ${GMP_LIBRARY})
quantora_warnings(reference_check)
