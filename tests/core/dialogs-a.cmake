# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_DialogConventions SOURCES tst_DialogConventions.cpp LIBS quantora_core)
quantora_add_test(tst_PricingSolve SOURCES tst_PricingSolve.cpp LIBS quantora_core)
quantora_add_test(tst_DividendSolve SOURCES tst_DividendSolve.cpp LIBS quantora_core)
quantora_add_test(tst_InterestSolve SOURCES tst_InterestSolve.cpp LIBS quantora_core)
