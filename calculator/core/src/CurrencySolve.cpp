// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CurrencySolve.h"

#include "core/DecimalDigits.h"
#include "core/DialogNumbers.h"
#include "core/FormatNumber.h"

#include <algorithm>
#include <cmath>

namespace {

// Converts an amount between a foreign currency and US dollars and prepares what the dialog shows.
// A factor is the dollar value of one foreign unit, so one direction multiplies and the other
// divides. SolveCurrency gathers field writes, tape lines or an error message in one outcome and
// returns early at the first step that fails, leaving what was gathered so far. CurrencyFactorText
// and ReadTypedFactor turn a factor into text and back.
constexpr char kTapeHeading[] = "--- Currency Conversion ---";
constexpr int kFactorDecimals = 5;

// Field texts convert to Extended; narrowing a value beyond the double range overflows.
std::optional<double> ToDouble(DialogOutcome &out, Extended value)
{
    return GuardedStep(out, [&] { return static_cast<double>(FpBarrier(value)); });
}

} // namespace

// Turns zero and negative factors into 1, so that the division in SolveCurrency never meets a zero
// factor.
void NormaliseCurrencyFactors(CurrencyFactorTable &factors)
{
    for (double &factor : factors) {
        if (factor <= 0)
            factor = 1;
    }
}

// Shows at least five decimals, and more when a small factor needs them to keep its significant
// digits.
std::string CurrencyFactorText(double factor, int precision, char decimalChar)
{
    const auto value = static_cast<Extended>(factor);
    int decimals = kFactorDecimals;
    if (std::isfinite(value) && value != 0) {
        DecimalDigits d = RoundToSignificant(value, std::clamp(precision, 2, 18));
        // Trailing zeros must not ask for decimals. The digits left less the exponent are the
        // decimals needed: three digits with exponent -3 need six.
        d.digits.erase(d.digits.find_last_not_of('0') + 1);
        decimals = std::max(decimals, static_cast<int>(d.digits.size()) - d.exponent);
    }
    // Beyond what the fixed kind can show, the general one keeps the digits.
    if (decimals > 18)
        return FormatNumber(value, FloatFormat::General, precision, 0, decimalChar);
    return FixedResult(value, precision, decimals, decimalChar);
}

CurrencyOutcome SolveCurrency(const CurrencyInput &in)
{
    CurrencyOutcome result;
    result.factors = in.factors;
    NormaliseCurrencyFactors(result.factors);
    DialogOutcome &out = result.dialog;
    const char dec = in.decimalChar;
    const bool fromForeign = in.direction == CurrencyDirection::FromForeign;
    const std::string &amountText = fromForeign ? in.fromText : in.toText;

    // An amount that is no number ends the action before any field is written. An empty one is
    // reported only further down, after the factor field's write is queued.
    std::optional<Extended> amount;
    if (!amountText.empty()) {
        amount = ReadNumber(out, amountText, dec);
        if (!amount)
            return result;
    }

    // An index outside the table counts as the first currency.
    const std::size_t index = in.currency >= 0 && in.currency < static_cast<int>(in.factors.size())
        ? static_cast<std::size_t>(in.currency)
        : 0;
    const std::string factorText = CurrencyFactorText(result.factors[index], 10, dec);
    out.writes.push_back({ "CurFactor", factorText, false });

    if (!amount) {
        if (fromForeign) {
            result.hideGroupDuringBox = true;
            out.message = { DialogMessage::Box::Error,
                "The \"Convert From [foreign currency]\" and \"Conversion Factor\" fields must "
                "contain valid data." };
        } else {
            out.message = { DialogMessage::Box::Error,
                "The \"Convert From United States $\" and \"Conversion Factor\" fields must "
                "contain valid data." };
        }
        return result;
    }

    // The factor as held, not as its text rounds it.
    const std::optional<double> amountValue = ToDouble(out, *amount);
    if (!amountValue)
        return result;
    const std::optional<double> factorValue = result.factors[index];
    // With a factor of 0.25, 100 foreign units give 25 dollars, and 25 dollars give 25 / 0.25 =
    // 100 units.
    const std::optional<double> converted = GuardedStep(out, [&] {
        const double a = FpBarrier(*amountValue);
        const double f = FpBarrier(*factorValue);
        return fromForeign ? a * f : a / f;
    });
    if (!converted)
        return result;
    const std::string resultText = FixedResult(static_cast<Extended>(*converted), 10, 2, dec);
    // The tape repeats the source amount as typed and shows the converted one as rounded to two
    // decimals.
    const std::string foreignLine = (fromForeign ? amountText : resultText) + " " + in.currencyName;
    const std::string dollarLine = (fromForeign ? resultText : amountText) + " US $";
    // The result goes into the field opposite the one the amount was read from.
    out.writes.push_back({ fromForeign ? "CurToEnter" : "CurFromEnter", resultText, false });
    if (fromForeign)
        out.tapeLines = { kTapeHeading, foreignLine, "converts to", dollarLine };
    else
        out.tapeLines = { kTapeHeading, dollarLine, "converts to", foreignLine };
    return result;
}

// Gives no factor, but a message, when the text is no number or lies beyond a double. A zero or
// negative number is returned as read; NormaliseCurrencyFactors is not applied here.
TypedFactor ReadTypedFactor(const std::string &firstLine, char decimalChar)
{
    DialogOutcome out;
    const std::optional<Extended> value = ReadNumber(out, firstLine, decimalChar);
    const std::optional<double> factor = value ? ToDouble(out, *value) : std::nullopt;
    return { factor, out.message };
}
