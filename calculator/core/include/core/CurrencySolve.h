// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"
#include "core/Settings.h"

#include <optional>
#include <string>

enum class CurrencyDirection {
    FromForeign, // "Convert From": the chosen currency into dollars
    FromDollars // "Convert From United States $"
};

// A factor that is zero or negative becomes 1, so a division by it cannot happen.
void NormaliseCurrencyFactors(CurrencyFactorTable &factors);

// CurFactor's text: precision 8 when the dialog opens, 10 when the user picks a currency and
// at Solve; five decimals, or as many more as the factor's significant digits need (0.000634,
// not 0.00063), so that no factor shows rounded to another value, or as 0.
std::string CurrencyFactorText(double factor, int precision, char decimalChar);

struct CurrencyInput {
    CurrencyFactorTable factors {}; // dollars per unit, in the order of kCurrencyNames
    int currency = 0; // index into the table
    std::string currencyName; // as CurFromDropDown shows it
    CurrencyDirection direction = CurrencyDirection::FromForeign;
    std::string fromText; // first line of CurFromEnter
    std::string toText; // first line of CurToEnter
    char decimalChar = '.';
};

struct CurrencyOutcome {
    CurrencyFactorTable factors {}; // the table after normalising, to be stored back
    DialogOutcome dialog;
    // The "Convert From" missing-input box is shown with CurrencyGroup hidden.
    bool hideGroupDuringBox = false;
};

// Normalises the table, rewrites CurFactor from it and converts with the factor as held in the
// table. A bad amount text is reported before any field changes; an empty amount leaves only
// CurFactor rewritten.
CurrencyOutcome SolveCurrency(const CurrencyInput &in);

// CurFactorExit: the factor typed into CurFactor's first line, or the box to show (the
// conversion error, or an overflow for a value beyond the double range).
struct TypedFactor {
    std::optional<double> factor;
    DialogMessage message;
};
TypedFactor ReadTypedFactor(const std::string &firstLine, char decimalChar);
