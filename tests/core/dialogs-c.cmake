# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_InvestSolve SOURCES tst_InvestSolve.cpp LIBS quantora_core)
quantora_add_test(tst_CurrencySolve SOURCES tst_CurrencySolve.cpp LIBS quantora_core)
