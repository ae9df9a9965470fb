# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(quantora_core PRIVATE BinaryOperation.cpp CalcEngine.cpp DecimalDigits.cpp ExtendedMath.cpp Factorial.cpp
    Functions.cpp KeyMap.cpp MemoryForm.cpp NumberFormat.cpp RealPower.cpp)
