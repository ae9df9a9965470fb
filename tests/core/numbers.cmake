# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_NumberFormat SOURCES tst_NumberFormat.cpp LIBS quantora_core)
quantora_add_test(tst_Functions SOURCES tst_Functions.cpp LIBS quantora_core)
quantora_add_test(tst_FpGuard SOURCES tst_FpGuard.cpp LIBS quantora_core)
quantora_add_test(tst_CalcEngine SOURCES tst_CalcEngine.cpp LIBS quantora_core)
