// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CashFlow.h"

#include "core/CashFlowSolve.h"
#include "core/CashFlowText.h"
#include "core/GroupedNumber.h"
#include "core/NumericKey.h"
#include "dialogs/CashFlowTable.h"
#include "widgets/DialogHost.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/QtText.h"
#include "widgets/SaveFile.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Collects cash flows and rates, has them solved, and moves flows in and out through the clipboard
// and CSV files. The control table below lays out the window; the constructor adds the flow table
// and connects the buttons. Solve passes the raw cell and field texts to SolveCashFlow and hands
// the outcome to ApplyOutcome. Paste and Open turn outside text into rows and write them with the
// table's SetRows, while Save goes the other way through FlowsCsv. These conversions take the
// host's decimal character, so typed, pasted and filed numbers follow one setting.
const DialogSpec kCashFlowSpec { "TCashFlowForm", "Cash Flow", 440, 612, false, "Cash Flow" };

// The window is 440 wide. Labels run from 8 to 188 and results from 190 to 432; the right column
// also ends at 432 (248 + 184), which leaves a margin of 8 on both sides. Change a start and its
// width together to keep that edge.
constexpr int kLabelX = 8;
constexpr int kLabelW = 180;
constexpr int kResultX = 190;
constexpr int kResultW = 242;
constexpr int kRightX = 248;
constexpr int kRightW = 184;

// The Open button comes first: where the window finds no focus of its own (the table is made
// after these rows), it gives it to the first control made, and a field there would show
// its caret.
const ControlSpec kCashFlowControls[] = {
    { ControlKind::Button, "CFOpenButton", kRightX, 222, 90, 26, "&Open...",
        "Read the flows from a CSV file.", "Open flows" },
    { ControlKind::Label, "CFTableLabel", 8, 4, 232, 18, "Flows (amount, count):" },
    { ControlKind::Label, "CFRateLabel", kRightX, 24, kRightW, 18, kCFRateLabel },
    { .kind = ControlKind::Field,
        .name = "CFRateEnter",
        .x = kRightX,
        .y = 42,
        .w = kRightW,
        .h = 26,
        .hint = "Enter the annual % rate the flows are discounted at.",
        .accessibleName = "Annual rate in percent",
        .maxLength = 12,
        .keyUp = &TCashFlowForm::RateEnterKeyUp },
    { ControlKind::Label, "CFPeriodLabel", kRightX, 72, kRightW, 18, kCFPeriodLabel },
    { ControlKind::PeriodList, "CFDropDownBox", kRightX, 90, kRightW, 24, "",
        "Select the period between two flows.", "Period between flows" },
    { ControlKind::Label, "CFFinanceLabel", kRightX, 120, kRightW, 18, kCFFinanceLabel },
    { .kind = ControlKind::Field,
        .name = "CFFinanceEnter",
        .x = kRightX,
        .y = 138,
        .w = kRightW,
        .h = 26,
        .hint = "Annual % rate payments are financed at, for the modified IRR;\rempty: the "
                "rate.",
        .accessibleName = "Finance rate in percent",
        .maxLength = 12,
        .bold = false,
        .keyUp = &TCashFlowForm::RateEnterKeyUp },
    { ControlKind::Label, "CFReinvestLabel", kRightX, 168, kRightW, 18, kCFReinvestLabel },
    { .kind = ControlKind::Field,
        .name = "CFReinvestEnter",
        .x = kRightX,
        .y = 186,
        .w = kRightW,
        .h = 26,
        .hint = "Annual % rate receipts are reinvested at, for the modified IRR;\rempty: the "
                "rate.",
        .accessibleName = "Reinvestment rate in percent",
        .maxLength = 12,
        .bold = false,
        .keyUp = &TCashFlowForm::RateEnterKeyUp },
    { ControlKind::Button, "CFSaveButton", kRightX + 94, 222, 90, 26, "Sa&ve...",
        "Write the flows to a CSV file.", "Save flows" },

    { ControlKind::Label, "CFNpvLabel", kLabelX, 288, kLabelW, 18, kCFNpvLabel },
    { ControlKind::Field, "CFNpvShow", kResultX, 284, kResultW, 25, "",
        "Net present value of the flows at the rate.", "Net present value", nullptr, 0, true,
        true },
    { ControlKind::Label, "CFNfvLabel", kLabelX, 316, kLabelW, 18, kCFNfvLabel },
    { ControlKind::Field, "CFNfvShow", kResultX, 312, kResultW, 25, "",
        "Net future value of the flows at the rate, at the last flow.", "Net future value", nullptr,
        0, true, true },
    { ControlKind::Label, "CFIrrLabel", kLabelX, 344, kLabelW, 18, kCFIrrLabel },
    { ControlKind::Field, "CFIrrShow", kResultX, 340, kResultW, 44, "",
        "Every rate per period that makes the net present value zero.",
        "Internal rates of return per period", nullptr, 0, true, true },
    { ControlKind::Label, "CFIrrYearLabel", kLabelX, 392, kLabelW, 18, kCFIrrYearLabel },
    { ControlKind::Field, "CFIrrYearShow", kResultX, 388, kResultW, 44, "",
        "The same rates per year.", "Internal rates of return per year", nullptr, 0, true, true },
    { ControlKind::Label, "CFMirrLabel", kLabelX, 440, kLabelW, 18, kCFMirrLabel },
    { ControlKind::Field, "CFMirrShow", kResultX, 436, kResultW, 25, "",
        "Modified internal rate of return per period.", "Modified rate of return per period",
        nullptr, 0, true, true },
    { ControlKind::Label, "CFMirrYearLabel", kLabelX, 468, kLabelW, 18, kCFMirrYearLabel },
    { ControlKind::Field, "CFMirrYearShow", kResultX, 464, kResultW, 25, "",
        "Modified internal rate of return per year.", "Modified rate of return per year", nullptr,
        0, true, true },
    { ControlKind::Label, "CFPaybackLabel", kLabelX, 496, kLabelW, 18, kCFPaybackLabel },
    { ControlKind::Field, "CFPaybackShow", kResultX, 492, kResultW, 25, "",
        "Periods until the running total of the flows turns to zero or above.",
        "Payback in periods", nullptr, 0, true, true },
    { ControlKind::Label, "CFDiscPaybackLabel", kLabelX, 524, kLabelW, 18, kCFDiscPaybackLabel },
    { ControlKind::Field, "CFDiscPaybackShow", kResultX, 520, kResultW, 25, "",
        "The same for the flows discounted at the rate.", "Discounted payback in periods", nullptr,
        0, true, true },
    { ControlKind::Label, "CFNoteLabel", kLabelX, 550, 424, 20, "" },

    { ControlKind::SolveButton, "CFSolveButton", 98, 578, 75, 26, "&Solve",
        "Solve for the figures of the flows entered." },
    { ControlKind::CloseButton, "CFCloseButton", 182, 578, 75, 26, "", "Return to calculator." },
    { ControlKind::HelpButton, "CFHelpButton", 266, 578, 75, 26, "", "Get help..." },
};

} // namespace

const DialogSpec &TCashFlowForm::Spec() { return kCashFlowSpec; }

// Decides by the whole line, which must already hold the new minus: "-5" passes, while "5-" (minus
// not first) and "--5" (a second one) fail. Keys other than the two minus keys follow the common
// numeric rule in AcceptNumericKey.
bool TCashFlowForm::RateEnterKeyUp(int key, std::string_view line)
{
    if (key == Vk::Minus || key == Vk::Subtract)
        return line.find('-') == 0 && line.find('-', 1) == std::string_view::npos;
    return AcceptNumericKey(key, line);
}

// The base class gets the control table first, so the lookups by name below (Field, List, Button)
// find their controls. The names are plain strings: renaming a control means changing it here and
// in the handlers too.
TCashFlowForm::TCashFlowForm(DialogHost &host, QWidget *owner)
    : DialogForm(host, owner, kCashFlowSpec, kCashFlowControls)
{
    setFont(SystemFont(13, true));
    // The dialog is the table's Qt parent and deletes it, so the stored pointer needs no delete of
    // its own.
    table = new CashFlowTable(this);
    table->setObjectName("CFTable");
    table->setGeometry(8, 24, 232, 250);
    table->setAccessibleName("Flows: amount and count per row");
    table->setToolTip("Type the flows; Insert and Delete add and remove rows, Ctrl+V pastes\r"
                      "one column (amounts) or two (amount, count) from a spreadsheet.");
    table->setFont(SansFont(13, false));
    // The table only signals that a paste is wanted. Reading the clipboard text takes the host's
    // decimal character, which the dialog has and the table does not.
    connect(table, &CashFlowTable::PasteRequested, this, &TCashFlowForm::CFTablePaste);

    // A placeholder is drawn only while the field is empty and is not part of its text, so an
    // untouched field still reaches the solver as empty.
    for (const char *name : { "CFFinanceEnter", "CFReinvestEnter" })
        Field(name)->setPlaceholderText("the rate");
    // Selects the first period, so that Solve reads a real index; a combo box without a selection
    // reports -1.
    List("CFDropDownBox")->setCurrentIndex(0);

    connect(
        Button("CFSolveButton"), &QPushButton::clicked, this, &TCashFlowForm::CFSolveButtonClick);
    connect(Button("CFOpenButton"), &QPushButton::clicked, this, &TCashFlowForm::CFOpenButtonClick);
    connect(Button("CFSaveButton"), &QPushButton::clicked, this, &TCashFlowForm::CFSaveButtonClick);

    // The table is created last but comes first in the tab order, so the order has to be set by
    // name rather than left to creation order.
    SetTabOrder({ "CFTable", "CFRateEnter", "CFDropDownBox", "CFFinanceEnter", "CFReinvestEnter",
        "CFOpenButton", "CFSaveButton", "CFSolveButton", "CFCloseButton", "CFHelpButton" });
    SetStartFocus(table);
}

// Nothing is parsed or checked here: the solver gets the texts as typed, blank rows included, and
// its outcome carries what is to be shown.
void TCashFlowForm::CFSolveButtonClick()
{
    CashFlowInput in;
    in.rows = table->Rows();
    in.rate = Field("CFRateEnter")->FirstLine();
    in.financeRate = Field("CFFinanceEnter")->FirstLine();
    in.reinvestRate = Field("CFReinvestEnter")->FirstLine();
    in.periodIndex = List("CFDropDownBox")->currentIndex();
    in.decimalChar = Host().DecimalChar();
    const CashFlowOutcome out = SolveCashFlow(in);
    // The note changes only when there are figures. After a solve without figures the earlier note
    // stays, even though the outcome is still applied below.
    if (out.figures)
        Label("CFNoteLabel")->setText(ToQString(out.note));
    ApplyOutcome(out.dialog);
}

void TCashFlowForm::CFTablePaste() { PasteFlows(QApplication::clipboard()->text()); }

void TCashFlowForm::PasteFlows(const QString &text)
{
    // The start row is fetched before reading because the reader is told whether the text begins
    // at CF0, the row that has no count of its own.
    const int first = table->PasteRow();
    const FlowRowsRead read =
        ReadFlowPaste(NumberTextFromUtf8(text.toStdString()), Host().DecimalChar(), first == 0);
    // A reading error ends the paste before any cell is touched, so the flows already entered stay
    // as they were.
    if (!read.error.empty()) {
        ShowStandardError(this, read.error);
        return;
    }
    // SetRows takes all the rows or none, so a paste that runs past the last allowed row is not
    // cut short but reported, with the table unchanged.
    if (!table->SetRows(first, read.rows))
        ShowStandardError(this, kCashFlowTooManyRows);
}

// Modal: exec returns only once the box is closed, so callers can simply return afterwards. The
// object name lets the box be found from outside.
void TCashFlowForm::ShowFileError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, "Error", text, QMessageBox::Ok, this);
    box.setObjectName("CashFlowFileError");
    box.exec();
}

void TCashFlowForm::CFOpenButtonClick()
{
    // A std::function that has been set replaces the file dialog; an unset one tests false and the
    // real dialog opens in the current directory.
    const QString path = ChooseOpenFile
        ? ChooseOpenFile()
        : QFileDialog::getOpenFileName(
            this, "Open Flows", QDir::currentPath(), "CSV files (*.csv);;All files (*)");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Both values go into one arg call, which replaces the markers in a single pass. With
        // chained calls, a path containing "%2" would have the error text put into it.
        ShowFileError(QStringLiteral("Cannot read %1: %2.").arg(path, file.errorString()));
        return;
    }
    // The view passed on points into bytes and copies nothing, so bytes has to stay alive and
    // unchanged for the length of the call.
    const QByteArray bytes = file.readAll();
    const FlowRowsRead read = ReadFlowsCsv(
        std::string_view(bytes.constData(), std::size_t(bytes.size())), Host().DecimalChar());
    if (!read.error.empty()) {
        ShowFileError(QStringLiteral("%1: %2").arg(path, ToQString(read.error)));
        return;
    }
    // SetRows overwrites only the rows it is given. Without clearing first, opening 3 rows over a
    // table of 8 would leave the last 5 old flows mixed in with the file's.
    table->Clear();
    if (!table->SetRows(0, read.rows))
        ShowFileError(QStringLiteral("%1: %2").arg(path, kCashFlowTooManyRows));
}

// The CSV text is built before a path is asked for, so flows that cannot be written are reported
// without the user first choosing a file.
void TCashFlowForm::CFSaveButtonClick()
{
    const FlowsCsvText csv = FlowsCsv(table->Rows(), Host().DecimalChar());
    if (!csv.error.empty()) {
        ShowStandardError(this, csv.error);
        return;
    }
    // The file dialog's own overwrite question is switched off, so the path of an existing file
    // comes back from it unasked; the writing is left to SaveFileAsking.
    const QString path = ChooseSaveFile
        ? ChooseSaveFile()
        : QFileDialog::getSaveFileName(this, "Save Flows",
            QDir::current().absoluteFilePath("flows.csv"), "CSV files (*.csv);;All files (*)",
            nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    SaveFileAsking(this, path, csv.text);
}
