// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CurrencySolve.h"

#include "core/FormatNumber.h"
#include "core/FpGuard.h"
#include "core/NumberFormat.h"

namespace {

// Converts an amount between a chosen currency and US dollars and builds what the dialog is to
// show: field writes, tape lines or one message box. SolveCurrency corrects a copy of the factor
// table, turns the chosen factor into its field text, then multiplies or divides by the number
// read back from that text. It stops at the first failure, and an early return still carries the
// corrected table and the writes queued so far. ReadTypedFactor goes the other way, from typed
// text to a factor.
constexpr char kTapeHeading[] = "--- Currency Conversion ---";

DialogMessage Standard(std::string text)
{
    return { DialogMessage::Box::Standard, std::move(text) };
}

// Field texts convert to Extended; narrowing a value beyond the double range overflows.
FpResult<double> ToDouble(Extended value)
{
    return Guarded([&] { return static_cast<double>(FpBarrier(value)); });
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
    // Empty text is kept apart from bad text: it leaves amount unset and is reported only after
    // CurFactor has been queued, while bad text returns here with no writes.
    if (!amountText.empty()) {
        amount = TextToNumber(amountText, dec);
        if (!amount) {
            out.message = Standard(ConversionErrorText(amountText));
            return result;
        }
    }

    // The lower bound is tested before the cast, which would turn -1 into a huge index. An index
    // outside the table selects the first entry.
    const std::size_t index = in.currency >= 0 && in.currency < static_cast<int>(in.factors.size())
        ? static_cast<std::size_t>(in.currency)
        : 0;
    // A factor of 1.234567 becomes 1.23457 here, and the conversion below works with that rounded
    // number.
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
    const std::optional<Extended> shownFactor = TextToNumber(factorText, dec);
    if (!shownFactor) {
        out.message = Standard(ConversionErrorText(factorText));
        return result;
    }
    FpResult<double> amountValue = ToDouble(*amount);
    FpResult<double> factorValue = ToDouble(*shownFactor);
    for (const FpResult<double> *v : { &amountValue, &factorValue }) {
        if (!v->Ok()) {
            out.message = Standard(FpFaultMessage(v->fault));
            return result;
        }
    }
    FpResult<double> converted = Guarded([&] {
        const double a = FpBarrier(amountValue.value);
        const double f = FpBarrier(factorValue.value);
        // Factors are dollars per unit: at 1.1, 100 foreign units give 110.00 dollars, and 110
        // dollars give back 100.00 units.
        return fromForeign ? a * f : a / f;
    });
    if (!converted.Ok()) {
        out.message = Standard(FpFaultMessage(converted.fault));
        return result;
    }
    const std::string resultText =
        FormatNumber(static_cast<Extended>(converted.value), FloatFormat::Fixed, 10, 2, dec);
    const std::string foreignLine = (fromForeign ? amountText : resultText) + " " + in.currencyName;
    const std::string dollarLine = (fromForeign ? resultText : amountText) + " US $";
    out.writes.push_back({ fromForeign ? "CurToEnter" : "CurFromEnter", resultText, false });
    if (fromForeign)
        out.tapeLines = { kTapeHeading, foreignLine, "converts to", dollarLine };
    else
        out.tapeLines = { kTapeHeading, dollarLine, "converts to", foreignLine };
    return result;
}

// A zero or negative factor comes back as typed; replacing it is left to NormaliseCurrencyFactors.
// factor is empty exactly when a message is set.
TypedFactor ReadTypedFactor(const std::string &firstLine, char decimalChar)
{
    std::optional<Extended> value = TextToNumber(firstLine, decimalChar);
    if (!value)
        return { std::nullopt, Standard(ConversionErrorText(firstLine)) };
    FpResult<double> narrowed = ToDouble(*value);
    if (!narrowed.Ok())
        return { std::nullopt, Standard(FpFaultMessage(narrowed.fault)) };
    return { narrowed.value, {} };
}
