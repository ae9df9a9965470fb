# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_DialogCommon SOURCES tst_DialogCommon.cpp LIBS quantora_ui GUI)
quantora_add_test(tst_ProfitForm SOURCES tst_ProfitForm.cpp LIBS quantora_ui GUI)
quantora_add_test(tst_DividendForm SOURCES tst_DividendForm.cpp LIBS quantora_ui GUI)
quantora_add_test(tst_InterestForm SOURCES tst_InterestForm.cpp LIBS quantora_ui GUI)
