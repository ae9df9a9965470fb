# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_TapeFile SOURCES tst_TapeFile.cpp LIBS quantora_core Qt6::Core)
