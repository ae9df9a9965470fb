// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"

#include <string>

// Items of the Pricing dialog's selection group, in their order.
enum class PricingItem { Cost, Sell, Margin };

inline constexpr char kPricingCaption[] = "Profit/Loss";
inline constexpr char kPricingCostItem[] = "Cost ($):";
inline constexpr char kPricingSellItem[] = "Selling Price ($):";
inline constexpr char kPricingMarginItem[] = "Profit Margin (%):";

// Every field's text as typed (all lines) and the selected item.
struct PricingInput {
    std::string cost; // CostEnter
    std::string sell; // SellEnter
    std::string margin; // ProfitEnter
    PricingItem selected = PricingItem::Cost;
    char decimalChar = '.';
};

// The margin is the profit as a percentage of the selling price. Values are 8-byte doubles;
// the arithmetic runs in Extended. Writes the first line of the solved field and four tape
// lines, or names the box that stops the action.
DialogOutcome SolvePricing(const PricingInput &in);
