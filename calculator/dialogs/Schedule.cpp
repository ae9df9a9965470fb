// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Schedule.h"

#include "core/DialogNumbers.h"
#include "dialogs/ScheduleModel.h"
#include "dialogs/SchedulePrint.h"
#include "widgets/DialogHost.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/NumberField.h"
#include "widgets/QtText.h"
#include "widgets/SaveFile.h"
#include "widgets/SpinEdit.h"
#include "widgets/TapePrint.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Builds and runs the window that shows a loan's payments. The schedule member is the shared
// state: ShowSchedule redraws labels, tables and totals from it, and copying, saving and printing
// turn it into text. An update reads the what-if fields, makes a new schedule from the unchanged
// loan terms, replaces the member and shows it again. The payments model reads that member in
// place, so a replacement has to be followed by ShowSchedule, and the model has to be gone before
// the member is.
constexpr int kDefaultRows = 12;
// Room on either side of a figure in its column.
constexpr int kCellPadding = 16;

QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption, const char *hint,
    const char *accessibleName)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    button->setToolTip(QString::fromLatin1(hint));
    button->setAccessibleName(QString::fromLatin1(accessibleName));
    // Qt makes push buttons in a dialog auto-default, so Enter could press one of them. With this
    // off, Enter is left to the event filter, which gives it a meaning in the what-if fields.
    button->setAutoDefault(false);
    return button;
}

QTableView *MakeTable(QWidget *parent, const char *name, const char *accessibleName)
{
    auto *table = new QTableView(parent);
    table->setObjectName(name);
    table->setAccessibleName(QString::fromLatin1(accessibleName));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking through its cells, which the
    // window's tab order relies on.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Every row is one line of the same font: a fixed height spares the view measuring them.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The columns share the table's width; the window is never narrower than their figures.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return table;
}

// A money field of the dialogs: the same look, keys and reading of numbers.
NumberField *MakeMoneyField(QWidget *parent, const char *name, const char *hint,
    const char *accessibleName, char decimalChar)
{
    auto *field = new NumberField(parent);
    field->setObjectName(name);
    // The font is set before the fixed size at the end, because the height is taken from the
    // field's font metrics.
    field->setFont(SystemFont(13, true));
    field->SetMaxLength(13);
    field->SetDecimalChar(decimalChar);
    field->setToolTip(QString::fromLatin1(hint));
    field->setAccessibleName(QString::fromLatin1(accessibleName));
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The field is a plain text editor underneath, which would otherwise take Tab as a character
    // and trap the keyboard focus.
    field->setTabChangesFocus(true);
    field->setFixedSize(120, field->fontMetrics().height() + 12);
    return field;
}

QLabel *MakeLabel(QWidget *parent, const char *caption, QWidget *buddy)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    // The letter after & in the caption moves the focus to the buddy, so the field must already
    // exist when its label is made.
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Starts with no grouping and adds a mark only if it passes every test. With a decimal point, a
// locale that groups by comma gives 1,234.56; one that groups by full stop gets no grouping, since
// 1.234.56 could not be read.
MoneyFormat WindowMoneyFormat(char decimalChar, const QLocale &locale)
{
    MoneyFormat money { decimalChar, '\0' };
    const QString mark = locale.groupSeparator();
    if ((locale.numberOptions() & QLocale::OmitGroupSeparator) || mark.size() != 1)
        return money;
    // The narrow no-break space has no Windows-1252 byte; the no-break space looks the same.
    const std::string byte =
        mark.front().unicode() == 0x202F ? std::string("\xA0") : FromQString(mark);
    // The mark must come out of the conversion as exactly one byte. A '?' is refused as well, so a
    // mark that could not be converted does not end up inside the figures.
    if (byte.size() == 1 && byte != "?" && byte[0] != decimalChar)
        money.groupChar = byte[0];
    return money;
}

// The order of work matters here: widgets are made first, then models and connections, then the
// fields are filled from the schedule's options, and ShowSchedule and SetDefaultSize come last
// because they measure what the earlier steps built.
TScheduleForm::TScheduleForm(
    DialogHost &host, const LoanTerms &loanTerms, LoanSchedule loanSchedule, QWidget *parent)
    : QDialog(parent)
    , dialogHost(host)
    , terms(loanTerms)
    , schedule(std::move(loanSchedule))
    , money(WindowMoneyFormat(host.DecimalChar()))
{
    setObjectName("TScheduleForm");
    setWindowTitle("Amortization Schedule");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    const char sep = dialogHost.DecimalChar();

    auto *whatIf = new QGroupBox("What if", this);
    whatIf->setObjectName("WhatIfBox");
    ExtraEveryEnter = MakeMoneyField(whatIf, "ExtraEveryEnter",
        "Enter an amount paid with every payment, on top of it.", "Extra with every payment", sep);
    ExtraOnceEnter = MakeMoneyField(whatIf, "ExtraOnceEnter",
        "Enter an amount paid once, with the payment number beside it.", "One-time extra payment",
        sep);
    // The range ends at the loan's number of payments. The lower bound of 1 keeps the range valid
    // even if periods is zero or less.
    ExtraAtSpin = new SpinEdit(1, std::max(terms.periods, 1), whatIf);
    ExtraAtSpin->setObjectName("ExtraAtSpin");
    ExtraAtSpin->setToolTip("The payment that the one-time extra payment goes with.");
    ExtraAtSpin->setAccessibleName("Payment number of the one-time extra payment");
    ExtraAtSpin->setValue(1);
    FirstDateCheck = new QCheckBox("First payment &date:", whatIf);
    FirstDateCheck->setObjectName("FirstDateCheck");
    FirstDateCheck->setToolTip("Date the payments, from the first payment's date.");
    FirstDateEdit = new QDateEdit(whatIf);
    FirstDateEdit->setObjectName("FirstDateEdit");
    FirstDateEdit->setAccessibleName("First payment date");
    FirstDateEdit->setDisplayFormat("yyyy-MM-dd");
    FirstDateEdit->setCalendarPopup(true);
    FirstDateEdit->setMinimumDate(QDate(1900, 1, 1));
    FirstDateEdit->setMaximumDate(QDate(9999, 12, 31));
    // The suggested date is the first day of next month. From 31 January, addMonths gives the last
    // day of February, and taking its year and month gives 1 February.
    const QDate nextMonth = QDate::currentDate().addMonths(1);
    FirstDateEdit->setDate(QDate(nextMonth.year(), nextMonth.month(), 1));
    // The toggled signal comes only when the box changes, so the state that matches an unchecked
    // box is set by hand.
    FirstDateEdit->setEnabled(false);
    connect(FirstDateCheck, &QCheckBox::toggled, FirstDateEdit, &QWidget::setEnabled);
    ScheduleUpdateButton = MakeButton(whatIf, "ScheduleUpdateButton", "&Update",
        "Work out the schedule again with these extra payments and dates.", "Update schedule");
    connect(ScheduleUpdateButton, &QPushButton::clicked, this,
        &TScheduleForm::ScheduleUpdateButtonClick);
    auto *grid = new QGridLayout(whatIf);
    grid->addWidget(MakeLabel(whatIf, "Extra &every payment:", ExtraEveryEnter), 0, 0);
    grid->addWidget(ExtraEveryEnter, 0, 1);
    grid->addWidget(FirstDateCheck, 0, 3);
    grid->addWidget(FirstDateEdit, 0, 4);
    grid->addWidget(MakeLabel(whatIf, "&One-time extra:", ExtraOnceEnter), 1, 0);
    grid->addWidget(ExtraOnceEnter, 1, 1);
    auto *at = new QHBoxLayout;
    at->addWidget(MakeLabel(whatIf, "with payment &number:", ExtraAtSpin));
    at->addWidget(ExtraAtSpin);
    grid->addLayout(at, 1, 2);
    grid->addWidget(ScheduleUpdateButton, 1, 4, Qt::AlignRight);
    grid->setColumnStretch(2, 1);
    // These five widgets share the window's event filter so that Enter in one of them starts an
    // update. The Update button is not among them, as it has its own click handler.
    for (QWidget *field : { static_cast<QWidget *>(ExtraEveryEnter),
             static_cast<QWidget *>(ExtraOnceEnter), static_cast<QWidget *>(ExtraAtSpin),
             static_cast<QWidget *>(FirstDateCheck), static_cast<QWidget *>(FirstDateEdit) })
        field->installEventFilter(this);

    FiguresLabel = new QLabel(this);
    FiguresLabel->setObjectName("FiguresLabel");
    FiguresLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName("NoteLabel");

    // The model is built on the schedule member, not on the constructor's argument, which has been
    // moved from by now. Later updates assign to the same member, so the model needs a Reset but
    // no new pointer.
    model = new ScheduleModel(schedule, money, this);
    ScheduleTable = MakeTable(this, "ScheduleTable", "Payment schedule");
    ScheduleTable->setModel(model);
    years = new YearTotalsModel(money, this);
    YearTable = MakeTable(this, "YearTable", "Interest and principal by calendar year");
    YearTable->setModel(years);
    ScheduleTabs = new QTabWidget(this);
    ScheduleTabs->setObjectName("ScheduleTabs");
    ScheduleTabs->addTab(ScheduleTable, "Pa&yments");
    ScheduleTabs->addTab(YearTable, "Calendar ye&ars");
    ScheduleTabs->setTabToolTip(1,
        "Interest and principal paid in each calendar year, when the "
        "payments are dated.");
    // Connected after setModel, because setting a model gives the view a new selection model and a
    // connection to the earlier one would be lost. The years table is not connected: the status
    // line adds up selected payments.
    connect(ScheduleTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TScheduleForm::SelectionChanged);

    TotalsLabel = new QLabel(this);
    TotalsLabel->setObjectName("TotalsLabel");
    TotalsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ScheduleStatus = new QLabel(this);
    ScheduleStatus->setObjectName("ScheduleStatus");
    ScheduleStatus->setAccessibleName("Status line");
    ScheduleStatus->setFrameShape(QFrame::StyledPanel);
    ScheduleStatus->setFrameShadow(QFrame::Sunken);

    ScheduleCopyButton = MakeButton(this, "ScheduleCopyButton", "&Copy",
        "Copy the selected rows, or all rows, to the clipboard.", "Copy rows");
    ScheduleSaveButton = MakeButton(this, "ScheduleSaveButton", "&Save...",
        "Save the schedule as a CSV file.", "Save as CSV file");
    SchedulePrintButton =
        MakeButton(this, "SchedulePrintButton", "&Print...", "Print the schedule.", "Print");
    ScheduleCloseButton =
        MakeButton(this, "ScheduleCloseButton", "C&lose", "Return to the loan.", "Close");
    connect(
        ScheduleCopyButton, &QPushButton::clicked, this, &TScheduleForm::ScheduleCopyButtonClick);
    connect(
        ScheduleSaveButton, &QPushButton::clicked, this, &TScheduleForm::ScheduleSaveButtonClick);
    connect(
        SchedulePrintButton, &QPushButton::clicked, this, &TScheduleForm::SchedulePrintButtonClick);
    connect(ScheduleCloseButton, &QPushButton::clicked, this, &QDialog::accept);

    // Ctrl+C anywhere in the window copies rows, not only the view's current cell.
    auto *copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, &TScheduleForm::ScheduleCopyButtonClick);
    // A shortcut works only once its action belongs to a widget, so without this line the key
    // would do nothing outside the tables.
    addAction(copy);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ScheduleCopyButton);
    buttons->addWidget(ScheduleSaveButton);
    buttons->addWidget(SchedulePrintButton);
    buttons->addStretch(1);
    buttons->addWidget(ScheduleCloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(whatIf);
    layout->addWidget(FiguresLabel);
    layout->addWidget(NoteLabel);
    layout->addWidget(ScheduleTabs, 1);
    layout->addWidget(TotalsLabel);
    layout->addLayout(buttons);
    layout->addWidget(ScheduleStatus);

    // Each call puts its second widget right after its first, so the calls form a chain and have
    // to stay in this sequence.
    setTabOrder(ExtraEveryEnter, ExtraOnceEnter);
    setTabOrder(ExtraOnceEnter, ExtraAtSpin);
    setTabOrder(ExtraAtSpin, FirstDateCheck);
    setTabOrder(FirstDateCheck, FirstDateEdit);
    setTabOrder(FirstDateEdit, ScheduleUpdateButton);
    setTabOrder(ScheduleUpdateButton, ScheduleTabs);
    setTabOrder(ScheduleTabs, ScheduleTable);
    setTabOrder(ScheduleTable, ScheduleCopyButton);
    setTabOrder(ScheduleCopyButton, ScheduleSaveButton);
    setTabOrder(ScheduleSaveButton, SchedulePrintButton);
    setTabOrder(SchedulePrintButton, ScheduleCloseButton);
    ScheduleTable->installEventFilter(this);
    YearTable->installEventFilter(this);

    // A schedule made with what-if figures shows them in its fields.
    const ScheduleOptions &options = schedule.options;
    if (options.extraEvery > 0)
        ExtraEveryEnter->SetWholeText(CentsText(options.extraEvery, sep));
    // Both parts are needed: a one-time amount without a payment number is not shown, and the spin
    // box stays at 1.
    if (options.extraOnce > 0 && options.extraAt > 0) {
        ExtraOnceEnter->SetWholeText(CentsText(options.extraOnce, sep));
        ExtraAtSpin->setValue(options.extraAt);
    }
    if (options.firstDate) {
        // Checking the box emits toggled, which enables the date field through the connection made
        // above.
        FirstDateCheck->setChecked(true);
        FirstDateEdit->setDate(
            QDate(options.firstDate->year, options.firstDate->month, options.firstDate->day));
    }
    // Must come before SetDefaultSize, which uses the table width that FitColumns works out during
    // this call.
    ShowSchedule();
    ScheduleTable->setFocus();
    SetDefaultSize();
}

// Brings everything on screen in line with the schedule member. It takes no argument, so a caller
// replaces the member first and then calls this.
void TScheduleForm::ShowSchedule()
{
    QStringList figures;
    for (const std::string &line : ScheduleFigures(terms, schedule, money))
        figures << ToQString(line);
    FiguresLabel->setText(figures.join('\n'));
    NoteLabel->setText(ToQString(ScheduleRoundingNote(schedule, money)));
    model->Reset();
    years->SetYears(CalendarYearTotals(schedule));
    // Without dates there are no calendar years to show, so the second page is disabled and the
    // payments page brought forward. YearsShown then answers false, and Copy, Save and Print go
    // back to the payments.
    ScheduleTabs->setTabEnabled(1, schedule.Dated());
    if (!schedule.Dated())
        ScheduleTabs->setCurrentIndex(0);
    TotalsLabel->setText(ToQString(ScheduleTotals(schedule, money)));
    FitColumns();
    // Called directly so that the status line is refreshed for the new schedule even when no
    // selection signal arrives.
    SelectionChanged();
}

// Runs again for each new schedule, since other extra payments can change how wide the figures
// are.
void TScheduleForm::FitColumns()
{
    // The widest figure of each column, with room either side: the least width of the table.
    const QFontMetrics metrics = ScheduleTable->fontMetrics();
    const QFontMetrics headerMetrics = ScheduleTable->horizontalHeader()->fontMetrics();
    // The wider of the cell text and the header text decides, as they may use different fonts. A
    // figure of 70 pixels under a heading of 62 gives 70 + 16 = 86.
    auto widthFor = [&](const QString &text) {
        return std::max(metrics.horizontalAdvance(text), headerMetrics.horizontalAdvance(text))
            + kCellPadding;
    };
    int columns = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        columns += widthFor(model->WidestText(c));
    int yearColumns = 0;
    // The first two columns are measured by their headings. The others all use the total paid with
    // its sign turned, one text standing for the amounts of every year, so the years need not be
    // scanned.
    for (int c = 0; c < kYearColumns; ++c)
        yearColumns += widthFor(c < 2 ? QString::fromLatin1(kYearHeadings[c])
                                      : ToQString(MoneyText(-schedule.totalPaid, money)));
    // The wider of the two tables counts, with the frame on both sides and room for a vertical
    // scroll bar, so the bar does not cover figures when it appears.
    tableWidth = std::max(columns, yearColumns) + 2 * ScheduleTable->frameWidth()
        + ScheduleTable->verticalScrollBar()->sizeHint().width();
    // Both tables are pages of one tab widget, so a minimum set on this one also keeps the years
    // page from getting narrower.
    ScheduleTable->setMinimumWidth(tableWidth);
}

// Empty totals mean there is nothing to add up, and the line then shows the hint instead of going
// blank.
void TScheduleForm::SelectionChanged()
{
    const std::string totals = SelectionTotals(schedule, SelectedRows(), money);
    ScheduleStatus->setText(totals.empty()
            ? QStringLiteral("Select rows to see their interest and principal.")
            : ToQString(totals));
}

bool TScheduleForm::YearsShown() const { return ScheduleTabs->currentWidget() == YearTable; }

// The fields are collected in a local ScheduleOptions and schedule is assigned only after
// MakeLoanSchedule has succeeded. Each earlier return therefore leaves the old schedule on screen
// and the tape untouched.
void TScheduleForm::ScheduleUpdateButtonClick()
{
    const char sep = dialogHost.DecimalChar();
    ScheduleOptions options;
    // Pairs each money field with the option it fills, so both go through the same checks. The
    // first field that fails gets the focus and ends the update. An empty field is skipped and
    // leaves its option as ScheduleOptions starts it.
    for (auto [field, cents] : { std::pair { ExtraEveryEnter, &options.extraEvery },
             std::pair { ExtraOnceEnter, &options.extraOnce } }) {
        const std::string text = field->FirstLine();
        if (FirstLine(text).empty())
            continue;
        // Serves only to carry the message out of ReadNumber when the text is not a number; it is
        // not applied to the window.
        DialogOutcome out;
        const std::optional<Extended> value = ReadNumber(out, FirstLine(text), sep);
        if (!value) {
            ShowStandardError(this, out.message.text);
            field->setFocus();
            return;
        }
        // The number has to convert to Cents and must not be negative, so no extra payment can add
        // to the debt.
        const std::optional<Cents> amount = ToCents(*value);
        if (!amount || *amount < 0) {
            ShowStandardError(this, kScheduleTooLarge);
            field->setFocus();
            return;
        }
        *cents = *amount;
    }
    // The payment number is passed on only with a one-time amount above zero; otherwise the spin
    // box has no effect on the result.
    if (options.extraOnce > 0)
        options.extraAt = ExtraAtSpin->TextValue();
    if (FirstDateCheck->isChecked()) {
        const QDate date = FirstDateEdit->date();
        options.firstDate = CivilDate { date.year(), date.month(), date.day() };
    }
    // Starts from the loan's terms, not from the schedule on screen, so pressing Update twice with
    // the same extras gives the same result instead of adding them twice.
    ScheduleResult result = MakeLoanSchedule(terms, options);
    if (!result.schedule) {
        ShowStandardError(this, result.fault);
        return;
    }
    // The selected row numbers belong to the old schedule and have to go while it is still in
    // place. If row 350 of 360 were selected and the extras shortened the loan to 300 payments,
    // SelectionChanged would ask for the totals of a row that no longer exists. Clearing may
    // itself trigger SelectionChanged, which still finds the old rows here.
    ScheduleTable->clearSelection();
    schedule = std::move(*result.schedule);
    ShowSchedule();
    // Written last, so the tape records an update that took effect, with the new schedule's own
    // line.
    WriteDialogTape(dialogHost.Tape(), ScheduleTapeLine(schedule, sep), "", "", "", "");
}

// Child widgets are otherwise destroyed by the base class, after this class's members. The view
// goes before the model it shows, and deleting a child here also takes it off its parent's list,
// so it is not deleted a second time.
TScheduleForm::~TScheduleForm()
{
    // The model reads schedule, which goes before the children would.
    delete ScheduleTable;
    delete model;
}

// Serves the two tables and the five what-if widgets. Returning true ends the key press here;
// anything else goes on to QDialog.
bool TScheduleForm::eventFilter(QObject *watched, QEvent *event)
{
    // The view would copy its current cell alone, when the window's shortcut has not taken
    // the key first.
    if ((watched == ScheduleTable || watched == YearTable) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        ScheduleCopyButtonClick();
        return true;
    }
    // Enter in a what-if field works the schedule out again.
    if (watched != ScheduleTable && watched != YearTable && event->type() == QEvent::KeyPress) {
        // Both the main Enter key and the one on the number pad count. The key is consumed, so the
        // field itself does not see it.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ScheduleUpdateButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Works in two passes. The table first demands its full height so that sizeHint includes it, and
// then the demand drops to a third so that the user can make the window smaller. With a frame of
// 2, a header of 24 and rows of 22, the height is 2 + 24 + 12 * 22 = 290, and the later minimum is
// 96.
void TScheduleForm::SetDefaultSize()
{
    // The table's share of the window is sized for its columns and twelve rows; the rest is
    // what the labels and buttons ask for.
    const int frame = 2 * ScheduleTable->frameWidth();
    const int width = tableWidth;
    const int height = frame + ScheduleTable->horizontalHeader()->sizeHint().height()
        + kDefaultRows * ScheduleTable->verticalHeader()->defaultSectionSize();
    ScheduleTable->setMinimumSize(width, height);
    // The layout has to take in the new minimum before sizeHint is asked, or the hint could still
    // be based on the earlier one.
    layout()->activate();
    const QSize size = sizeHint();
    ScheduleTable->setMinimumSize(width, height / 3);
    layout()->activate();
    // Uses the size measured in the first pass, which is why it was saved before the minimum was
    // lowered.
    resize(size);
}

std::vector<int> TScheduleForm::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : ScheduleTable->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Qt promises no order for the selected rows; they may come in the order they were clicked.
    // Sorting puts the payments in schedule order for the totals, the copied text and the
    // printout.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The payments page copies the selected rows; the years page copies all years, whatever is
// selected there. Numbers keep the program's decimal character, unlike the CSV file, which uses a
// full stop.
void TScheduleForm::ScheduleCopyButtonClick()
{
    const std::string text = YearsShown()
        ? YearTotalsText(years->Years(), '\t', dialogHost.DecimalChar(), false)
        : ScheduleText(schedule, SelectedRows(), '\t', dialogHost.DecimalChar(), false);
    // Each byte of the text becomes one character, and the length is passed along instead of being
    // looked for.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void TScheduleForm::ShowFileError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, "Error", text, QMessageBox::Ok, this);
    box.setObjectName("ScheduleFileError");
    box.exec();
}

QString TScheduleForm::AskSaveFile()
{
    // Offered in the working folder, where the tape file goes too. Replacing is asked below,
    // in the program's own words.
    return QFileDialog::getSaveFileName(this, "Save Schedule",
        QDir::current().absoluteFilePath("schedule.csv"), "CSV files (*.csv);;All files (*)",
        nullptr, QFileDialog::DontConfirmOverwrite);
}

void TScheduleForm::ScheduleSaveButtonClick()
{
    // A set ChooseSaveFile replaces the system dialog altogether. An empty path means that no file
    // was chosen, and nothing is written.
    const QString path = ChooseSaveFile ? ChooseSaveFile() : AskSaveFile();
    if (path.isEmpty())
        return;
    // CSV is read the same everywhere: commas between fields and a full stop in numbers.
    const std::string text = YearsShown() ? YearTotalsText(years->Years(), ',', '.', true)
                                          : ScheduleText(schedule, {}, ',', '.', true);
    // The row list given to ScheduleText above is empty, so the file holds the whole schedule even
    // when rows are selected. Replacing an existing file is settled here, because AskSaveFile
    // turns the system dialog's own question off.
    SaveFileAsking(this, path, text);
}

void TScheduleForm::SchedulePrintButtonClick()
{
    PrintTapeChoice choice;
    choice.tapeFile = QString::fromLocal8Bit(dialogHost.TapeFilePath().c_str());
    choice.pdfFile = BesideTapeFile(choice.tapeFile, QStringLiteral("SCHEDULE.PDF"));
    // The range starts as the selection only when the payments page is showing and has selected
    // rows; the years page is not printed by selection.
    choice.selectionRange = !YearsShown() && !SelectedRows().empty();
    TPrintTapeDialog dialog(choice, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    choice = dialog.Choice();
    // An empty list stands for the whole schedule, so leaving the selection range prints every
    // payment.
    const std::vector<int> rows = choice.selectionRange ? SelectedRows() : std::vector<int> {};

    if (choice.printToFile) {
        // The tape's file takes the schedule as one page.
        const auto pages = PrintedPages(rows, std::numeric_limits<int>::max());
        // With the largest int as the page length nothing forces a page break, so the first page
        // holds all the lines. Taking front relies on PrintedPages returning at least one page.
        dialogHost.PrintLinesToTapeFile(pages.front());
        return;
    }
    QPrinter printer;
    // The choices are applied before LinesPerPage is asked below, since the number of lines
    // depends on the printer's page setup.
    ConfigurePrinter(printer, choice);
    printer.setDocName("Amortization Schedule");
    const QFont font = SchedulePrintFont();
    QString error;
    // The font used to count the lines is the one handed over for printing, so the page breaks fit
    // what is drawn. When printing fails, the reason left in error is shown.
    if (!PrintPages(printer, PrintedPages(rows, LinesPerPage(printer, font)), font, &error))
        ShowFileError(error);
}

std::vector<std::vector<std::string>> TScheduleForm::PrintedPages(
    const std::vector<int> &rows, int linesPerPage) const
{
    // The rows matter for the payments alone; the years page ignores them and prints all its
    // years.
    return YearsShown() ? YearTotalsPrintPages(terms, schedule, linesPerPage, money)
                        : SchedulePrintPages(terms, schedule, rows, linesPerPage, money);
}
