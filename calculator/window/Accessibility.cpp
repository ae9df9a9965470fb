// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Accessibility.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QWidget>

#include <cstring>

namespace {

// Gives widgets their accessible names from a fixed table, through an event filter on the
// application object. Namer sees a widget's Polish and Show events and passes it to Apply, which
// looks up its objectName and caption with AccessibleNameFor and sets the result. A widget with a
// row tied to a caption also gets a CaptionFollower, which repeats Apply at each repaint. The
// table is searched from the top and the first match wins, so a row with a null caption hides
// later rows for the same objectName.
struct AccessibleName {
    const char *objectName;
    const char *caption; // nullptr: any caption
    // Read as UTF-8 by Apply. It must not be empty, because Apply takes an empty name to mean that
    // no row matched.
    const char *name;
};

// Dialog controls that share a name across dialogs (SolveButton, HelpButton, ...) do the
// same thing in each, so one row serves them all.
constexpr AccessibleName kNames[] = {
    // Buttons every dialog has.
    { "SolveButton", nullptr, "Solve" },
    { "CloseButton", nullptr, "Close" },
    { "HelpButton", nullptr, "Help" },

    // Dividend.
    { "DividendGroup", nullptr, "Value to solve for" },
    { "DividendGroupItem0", nullptr, "Solve for the dividend" },
    { "DividendGroupItem1", nullptr, "Solve for the price per share" },
    { "DividendGroupItem2", nullptr, "Solve for the yield" },
    { "DivEnter", nullptr, "Dividend per share" },
    { "PriceEnter", nullptr, "Price per share" },
    { "YieldEnter", nullptr, "Yield in percent" },
    { "DivSolveButton", nullptr, "Solve" },
    { "DivExitButton", nullptr, "Close" },
    { "DivHelpButton", nullptr, "Help" },

    // Interest.
    { "InterestGroup", nullptr, "Rate to solve for" },
    { "InterestGroupItem0", nullptr, "Solve for the nominal rate" },
    { "InterestGroupItem1", nullptr, "Solve for the actual rate" },
    { "NominalRateEnter", nullptr, "Nominal rate in percent" },
    { "ActualRateEnter", nullptr, "Actual rate in percent" },
    { "PeriodDropDown", nullptr, "Compounding period" },
    { "InterestSolveButton", nullptr, "Solve" },
    { "CloseInterestButton", nullptr, "Close" },
    { "InterestHelpButton", nullptr, "Help" },

    // Financial calculations (time value of money).
    { "AnnuityGroup", nullptr, "Value to solve for" },
    { "AnnuityGroupItem0", nullptr, "Solve for the present value" },
    { "AnnuityGroupItem1", nullptr, "Solve for the future value" },
    { "AnnuityGroupItem2", nullptr, "Solve for the interest rate" },
    { "AnnuityGroupItem3", nullptr, "Solve for the payment" },
    { "APVEnter", nullptr, "Present value" },
    { "AFVEnter", nullptr, "Future value" },
    { "AIREnter", nullptr, "Interest rate in percent" },
    { "APayEnter", nullptr, "Payment" },
    { "FinDropDownBox", nullptr, "Compounding period" },
    { "FinSelectGroup", nullptr, "Calculation type" },
    { "FinSelectGroupItem0", nullptr, "Compound interest" },
    { "FinSelectGroupItem1", nullptr, "Ordinary annuity" },
    { "FinSelectGroupItem2", nullptr, "Annuity due" },
    { "FinSolveButton", nullptr, "Solve" },
    { "FinCloseButton", nullptr, "Close" },
    { "FinHelpButton", nullptr, "Help" },

    // Pricing and profit.
    { "ProfitGroup", nullptr, "Value to solve for" },
    { "ProfitGroupItem0", nullptr, "Solve for the cost" },
    { "ProfitGroupItem1", nullptr, "Solve for the selling price" },
    { "ProfitGroupItem2", nullptr, "Solve for the profit margin" },
    { "CostEnter", nullptr, "Cost" },
    { "SellEnter", nullptr, "Selling price" },
    { "ProfitEnter", nullptr, "Profit margin in percent" },

    // Loan.
    { "LoanGroup", nullptr, "Value to solve for" },
    { "LoanGroupItem0", nullptr, "Solve for the principal" },
    { "LoanGroupItem1", nullptr, "Solve for the annual interest rate" },
    { "LoanGroupItem2", nullptr, "Solve for the payment" },
    { "LoanGroupItem3", nullptr, "Solve for the down payment" },
    { "LoanPrinEnter", nullptr, "Principal" },
    { "LoanAPREnter", nullptr, "Annual interest rate in percent" },
    { "LoanPayEnter", nullptr, "Payment" },
    { "DownPayEnter", nullptr, "Down payment" },
    { "LoanDropDownBox", nullptr, "Payment period" },
    { "NoPerSpin", nullptr, "Number of payments" },
    { "AfterPayNoSpin", nullptr, "Balance after payment number" },
    { "LoanBalanceShow", nullptr, "Principal balance after that payment" },
    { "AccruedInterestShow", nullptr, "Interest paid up to that payment" },
    { "IntInPmtShow", nullptr, "Interest in that payment" },
    { "PrinInPayShow", nullptr, "Principal in that payment" },
    { "LastPayRadio", nullptr, "Solve for the last payment" },
    { "LastPayShow", nullptr, "Last payment" },
    { "LoanSolveButton", nullptr, "Solve" },
    { "LoanCloseButton", nullptr, "Close" },

    // Investment.
    { "InvestStartGroup", nullptr, "Value to solve for" },
    { "InvestStartGroupItem0", nullptr, "Solve for the starting amount" },
    { "InvestStartGroupItem1", nullptr, "Solve for the target amount" },
    { "PeriodicRadio", nullptr, "Solve for the periodic investment" },
    { "StartEnter", nullptr, "Starting amount" },
    { "TargetEnter", nullptr, "Target amount" },
    { "FutureShow", nullptr, "Future value adjusted for inflation" },
    { "ReturnEnter", nullptr, "Annual rate of return in percent" },
    { "AmountEnter", nullptr, "Periodic investment" },
    { "PeriodDropDownBox", nullptr, "Investment period" },
    { "NumberYearsSpin", nullptr, "Number of years" },
    { "TaxEnter", nullptr, "Tax rate in percent" },
    { "InflationEnter", nullptr, "Inflation rate in percent" },
    { "BitBtn2", nullptr, "Close" },
    { "BitBtn1", nullptr, "Help" },

    // Currency conversion.
    { "CurrencyGroup", nullptr, "Direction of conversion" },
    { "CurrencyGroupItem0", nullptr, "Convert from the foreign currency" },
    { "CurrencyGroupItem1", nullptr, "Convert from United States dollars" },
    { "CurFromDropDown", nullptr, "Foreign currency" },
    { "CurFromEnter", nullptr, "Foreign currency amount" },
    { "CurFactor", nullptr, "Conversion factor to United States dollars" },
    { "CurToEnter", nullptr, "United States dollar amount" },
    { "SaveButton", nullptr, "Save the conversion factor" },
};

// Mnemonic ampersands are dropped, so "&Solve" is compared as "Solve"; text() returns a copy, so
// the button keeps its own. A widget that is not a button gives an empty caption, which is enough
// for rows that accept any caption.
QString Caption(const QWidget *w)
{
    const auto *button = qobject_cast<const QAbstractButton *>(w);
    return button ? button->text().remove(QLatin1Char('&')) : QString();
}

// True when at least one row for this objectName is tied to a caption. Rows with a null caption do
// not count, since their name cannot change with the text.
bool SwitchesCaption(const char *objectName)
{
    for (const AccessibleName &row : kNames) {
        if (row.caption && std::strcmp(row.objectName, objectName) == 0)
            return true;
    }
    return false;
}

void Apply(QWidget *w)
{
    QString key = w->objectName();
    // A nameless child of a QDialogButtonBox borrows the box's objectName. All nameless buttons of
    // one box then share a key, and only a row's caption can tell them apart.
    if (key.isEmpty() && w->parentWidget() && qobject_cast<QDialogButtonBox *>(w->parentWidget()))
        key = w->parentWidget()->objectName();
    const QByteArray objectName = key.toUtf8();
    // The temporary holding the caption lasts until the end of this statement. That is long
    // enough, because the returned pointer leads to a string literal and not into either argument.
    const char *name = AccessibleNameFor(objectName.constData(), Caption(w).toUtf8().constData());
    // With no matching row the widget keeps the accessible name it already has; it is not cleared.
    if (!*name)
        return;
    // Every set tells a screen reader the name changed, and a switching key is named again at
    // each repaint.
    const QString text = QString::fromUtf8(name);
    if (w->accessibleName() != text)
        w->setAccessibleName(text);
}

// A key's caption changes by setText, which sends no event of its own; the repaint it causes
// is the first moment the new caption is seen, so the name is brought up to date there.
class CaptionFollower : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast relies on this filter being installed on widgets only, as Namer does.
        if (event->type() == QEvent::Paint)
            Apply(static_cast<QWidget *>(watched));
        // The filter runs ahead of the widget's own handler; returning true here would stop the
        // key from being painted.
        return false;
    }
};

// Every widget is polished before it is first shown, so naming it there reaches every
// window, including those built later, without each having to ask. Show names it again for
// a widget polished before its objectName was set.
class Namer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // An application filter sees events for objects of every kind, and a QWindow receives Show
        // too, so the widget test has to come before the cast below.
        if ((type != QEvent::Polish && type != QEvent::Show) || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        Apply(w);
        // The follower is attached at Polish only, so a widget that needs it must have its
        // objectName by then; the later Show sets the name once but does not attach it.
        if (type == QEvent::Polish && SwitchesCaption(w->objectName().toUtf8().constData())) {
            // One follower serves all these widgets, because it keeps no state about any of them.
            if (!follower_)
                follower_ = new CaptionFollower(this);
            w->installEventFilter(follower_);
        }
        return false;
    }

private:
    // Null until the first widget that needs it is polished; afterwards owned by this Namer as its
    // QObject child.
    CaptionFollower *follower_ = nullptr;
};

// The application object is both the watched object and the parent, so the filter lives as long as
// the application and needs no removal.
void InstallNamer()
{
    QCoreApplication::instance()->installEventFilter(new Namer(QCoreApplication::instance()));
}

} // namespace

// Both comparisons are exact and case-sensitive, and objectName must not be null. For "PriceEnter"
// the rows above it fail on the first strcmp; its own row has a null caption, so the second is
// skipped and "Price per share" is returned. The result is static text that the caller must not
// free.
const char *AccessibleNameFor(const char *objectName, const char *caption)
{
    for (const AccessibleName &row : kNames) {
        if (std::strcmp(row.objectName, objectName) == 0
            && (!row.caption || std::strcmp(row.caption, caption) == 0))
            return row.name;
    }
    return "";
}

// Widgets cannot be created before the application object, so a filter installed while that object
// is being constructed misses none of them.
Q_COREAPP_STARTUP_FUNCTION(InstallNamer)
