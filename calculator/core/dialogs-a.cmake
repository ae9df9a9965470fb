# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(quantora_core PRIVATE FormatNumber.cpp NumericKey.cpp Real48.cpp Periods.cpp
    DialogNumbers.cpp PricingSolve.cpp DividendSolve.cpp InterestSolve.cpp)
