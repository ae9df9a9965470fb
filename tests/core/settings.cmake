# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_ProfileFile SOURCES tst_ProfileFile.cpp LIBS quantora_core Qt6::Core)
quantora_add_test(tst_Settings SOURCES tst_Settings.cpp LIBS quantora_core Qt6::Core)
quantora_add_test(tst_HelpFile SOURCES tst_HelpFile.cpp LIBS quantora_core Qt6::Core)
