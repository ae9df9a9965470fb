# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_TargetCheck SOURCES tst_TargetCheck.cpp LIBS setup_core Qt6::Core)
quantora_add_test(tst_FileCopy SOURCES tst_FileCopy.cpp LIBS setup_core Qt6::Core)
quantora_add_test(tst_ProgramGroups SOURCES tst_ProgramGroups.cpp LIBS setup_core Qt6::Core)
quantora_add_test(tst_SetupDialogs SOURCES tst_SetupDialogs.cpp LIBS setup_ui GUI)
