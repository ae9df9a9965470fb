# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_Loan SOURCES tst_Loan.cpp LIBS quantora_ui GUI)
quantora_add_test(tst_Financal SOURCES tst_Financal.cpp LIBS quantora_ui GUI)
