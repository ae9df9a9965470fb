# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_LoanSolve SOURCES tst_LoanSolve.cpp LIBS quantora_core)
quantora_add_test(tst_FinancialSolve SOURCES tst_FinancialSolve.cpp LIBS quantora_core)
