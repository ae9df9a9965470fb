// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CurrencySolve.h"

#include "core/DialogNumbers.h"
#include "core/FormatNumber.h"

namespace {

constexpr char kTapeHeading[] = "--- Currency Conversion ---";

// Field texts convert to Extended; narrowing a value beyond the double range overflows.
std::optional<double> ToDouble(DialogOutcome &out, Extended value)
{
    return GuardedStep(out, [&] { return static_cast<double>(FpBarrier(value)); });
}

} // namespace

void NormaliseCurrencyFactors(CurrencyFactorTable &factors)
{
    for (double &factor : factors) {
        if (factor <= 0)
            factor = 1;
    }
}

std::string CurrencyFactorText(double factor, int precision, char decimalChar)
{
    return FormatNumber(
        static_cast<Extended>(factor), FloatFormat::Fixed, precision, 5, decimalChar);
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

    std::optional<Extended> amount;
    if (!amountText.empty()) {
        amount = ReadNumber(out, amountText, dec);
        if (!amount)
            return result;
    }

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

    // The conversion uses the factor as shown, read back from its text.
    const std::optional<Extended> shownFactor = ReadNumber(out, factorText, dec);
    if (!shownFactor)
        return result;
    const std::optional<double> amountValue = ToDouble(out, *amount);
    const std::optional<double> factorValue =
        amountValue ? ToDouble(out, *shownFactor) : std::nullopt;
    if (!factorValue)
        return result;
    const std::optional<double> converted = GuardedStep(out, [&] {
        const double a = FpBarrier(*amountValue);
        const double f = FpBarrier(*factorValue);
        return fromForeign ? a * f : a / f;
    });
    if (!converted)
        return result;
    const std::string resultText =
        FormatNumber(static_cast<Extended>(*converted), FloatFormat::Fixed, 10, 2, dec);
    const std::string foreignLine = (fromForeign ? amountText : resultText) + " " + in.currencyName;
    const std::string dollarLine = (fromForeign ? resultText : amountText) + " US $";
    out.writes.push_back({ fromForeign ? "CurToEnter" : "CurFromEnter", resultText, false });
    if (fromForeign)
        out.tapeLines = { kTapeHeading, foreignLine, "converts to", dollarLine };
    else
        out.tapeLines = { kTapeHeading, dollarLine, "converts to", foreignLine };
    return result;
}

TypedFactor ReadTypedFactor(const std::string &firstLine, char decimalChar)
{
    DialogOutcome out;
    const std::optional<Extended> value = ReadNumber(out, firstLine, decimalChar);
    const std::optional<double> factor = value ? ToDouble(out, *value) : std::nullopt;
    return { factor, out.message };
}
