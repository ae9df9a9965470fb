// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"

#include <string>

// Items of the Dividend dialog's selection group, in their order.
enum class DividendItem { Dividend, Price, Yield };

inline constexpr char kDividendCaption[] = "Dividend";
inline constexpr char kDividendItem[] = "Dividend ($):";
inline constexpr char kDividendPriceItem[] = "Price per Share ($):";
inline constexpr char kDividendYieldItem[] = "Yield (%):";
inline constexpr int kDividendMaxLength = 13; // DivEnter, PriceEnter
inline constexpr int kDividendYieldMaxLength = 7;

// Every field's whole text as typed (lines joined by "\n") and the selected item.
struct DividendInput {
    std::string dividend; // DivEnter
    std::string price; // PriceEnter
    std::string yield; // YieldEnter
    DividendItem selected = DividendItem::Yield;
    char decimalChar = '.';
};

// yield = dividend / price x 100. A field with a non-empty first line is converted whole, so
// a second line is a conversion error. Values are 8-byte doubles, the arithmetic Extended.
DialogOutcome SolveDividend(const DividendInput &in);
