// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CashFlowSolve.h"

#include <string>
#include <string_view>
#include <vector>

// Flows as text from outside the dialog: a paste from a spreadsheet and the CSV file.
struct FlowRowsRead {
    std::vector<CashFlowRowText> rows; // empty when error is set
    std::string error; // names the first line that is not a row of numbers
};

// One column (amounts) or two (amount, count) per line. Columns are split at a tab, else at a
// semicolon, else, where the decimal mark is the full stop, at a last comma followed by a whole
// number that is not a group of three digits ("300,3" is 300 three times, "1,000" is 1000).
// Amounts are read by the grouping rule of the dialog fields; a count is a whole number from 1
// to 9,999. Blank lines are skipped. Each amount keeps its text as pasted, so the table shows what
// was copied. When the paste starts at CF0 (atInitial), its first line may carry no count but 1.
FlowRowsRead ReadFlowPaste(std::string_view text, char decimalChar, bool atInitial);

// The flows file: the line "Amount,Count", then one line per row (CF0 first), "." as the
// decimal mark, CR LF line ends. Rows whose amount and count are both empty are left out;
// amounts are written from their values. Fails, with the conversion error, on an amount
// that is not a number.
struct FlowsCsvText {
    std::string text;
    std::string error;
};
FlowsCsvText FlowsCsv(const std::vector<CashFlowRowText> &rows, char decimalChar);

// Reads the file back: the header line, then rows with "." as the decimal mark; amounts are
// given back written with decimalChar. A file without rows, or with a bad line (a first row
// with a count but 1 among them), is an error naming the line.
FlowRowsRead ReadFlowsCsv(std::string_view text, char decimalChar);

inline constexpr char kFlowsCsvHeader[] = "Amount,Count";
