// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Schedule.h"

#include "dialogs/ScheduleModel.h"
#include "dialogs/SchedulePrint.h"
#include "widgets/DialogHost.h"
#include "widgets/QtText.h"
#include "widgets/TapePrint.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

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
    button->setAutoDefault(false);
    return button;
}

} // namespace

TScheduleForm::TScheduleForm(
    DialogHost &host, const LoanTerms &terms, LoanSchedule schedule, QWidget *parent)
    : QDialog(parent)
    , host_(host)
    , terms_(terms)
    , schedule_(std::move(schedule))
{
    setObjectName("TScheduleForm");
    setWindowTitle("Amortization Schedule");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    const char sep = host_.DecimalChar();

    QStringList figures;
    for (const std::string &line : ScheduleFigures(terms_, schedule_, sep))
        figures << ToQString(line);
    FiguresLabel = new QLabel(figures.join('\n'), this);
    FiguresLabel->setObjectName("FiguresLabel");
    FiguresLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NoteLabel = new QLabel(QString::fromLatin1(kScheduleRoundingNote), this);
    NoteLabel->setObjectName("NoteLabel");

    model_ = new ScheduleModel(schedule_, this);
    ScheduleTable = new QTableView(this);
    ScheduleTable->setObjectName("ScheduleTable");
    ScheduleTable->setAccessibleName("Payment schedule");
    ScheduleTable->setModel(model_);
    ScheduleTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ScheduleTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ScheduleTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ScheduleTable->setTabKeyNavigation(false);
    ScheduleTable->setWordWrap(false);
    ScheduleTable->verticalHeader()->hide();
    // Every row is one line of the same font: a fixed height spares the view measuring them.
    ScheduleTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ScheduleTable->verticalHeader()->setDefaultSectionSize(
        ScheduleTable->fontMetrics().height() + 6);
    ScheduleTable->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ScheduleTable->horizontalHeader()->setStretchLastSection(false);
    const QFontMetrics metrics = ScheduleTable->fontMetrics();
    for (int c = 0; c < kScheduleColumns; ++c)
        ScheduleTable->setColumnWidth(
            c, metrics.horizontalAdvance(model_->WidestText(c)) + kCellPadding);

    TotalsLabel = new QLabel(ToQString(ScheduleTotals(schedule_, sep)), this);
    TotalsLabel->setObjectName("TotalsLabel");
    TotalsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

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
    addAction(copy);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ScheduleCopyButton);
    buttons->addWidget(ScheduleSaveButton);
    buttons->addWidget(SchedulePrintButton);
    buttons->addStretch(1);
    buttons->addWidget(ScheduleCloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FiguresLabel);
    layout->addWidget(NoteLabel);
    layout->addWidget(ScheduleTable, 1);
    layout->addWidget(TotalsLabel);
    layout->addLayout(buttons);

    setTabOrder(ScheduleTable, ScheduleCopyButton);
    setTabOrder(ScheduleCopyButton, ScheduleSaveButton);
    setTabOrder(ScheduleSaveButton, SchedulePrintButton);
    setTabOrder(SchedulePrintButton, ScheduleCloseButton);
    ScheduleTable->installEventFilter(this);
    ScheduleTable->setFocus();
    SetDefaultSize();
}

TScheduleForm::~TScheduleForm()
{
    // The model reads schedule_, which goes before the children would.
    delete ScheduleTable;
    delete model_;
}

bool TScheduleForm::eventFilter(QObject *watched, QEvent *event)
{
    // The view would copy its current cell alone, when the window's shortcut has not taken
    // the key first.
    if (watched == ScheduleTable && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        ScheduleCopyButtonClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TScheduleForm::SetDefaultSize()
{
    // The table's share of the window is sized for its columns and twelve rows; the rest is
    // what the labels and buttons ask for.
    const int frame = 2 * ScheduleTable->frameWidth();
    int width = frame + ScheduleTable->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < kScheduleColumns; ++c)
        width += ScheduleTable->columnWidth(c);
    const int height = frame + ScheduleTable->horizontalHeader()->sizeHint().height()
        + kDefaultRows * ScheduleTable->verticalHeader()->defaultSectionSize();
    ScheduleTable->setMinimumSize(width, height);
    layout()->activate();
    const QSize size = sizeHint();
    ScheduleTable->setMinimumSize(width / 3, height / 3);
    layout()->activate();
    resize(size);
}

std::vector<int> TScheduleForm::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : ScheduleTable->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TScheduleForm::ScheduleCopyButtonClick()
{
    const std::string text =
        ScheduleText(schedule_, SelectedRows(), '\t', host_.DecimalChar(), false);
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
    const QString path = ChooseSaveFile ? ChooseSaveFile() : AskSaveFile();
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)) {
        QMessageBox box(QMessageBox::Question, "Confirm",
            QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
            QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName("ScheduleReplaceBox");
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    // CSV is read the same everywhere: commas between fields and a full stop in numbers.
    const std::string text = ScheduleText(schedule_, {}, ',', '.', true);
    // Written beside the target and renamed over it: an interrupted save leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        ShowFileError(QStringLiteral("Cannot write %1: %2.").arg(path, file.errorString()));
}

void TScheduleForm::SchedulePrintButtonClick()
{
    PrintTapeChoice choice;
    choice.pdfFile = QStringLiteral("SCHEDULE.PDF");
    choice.selectionRange = !SelectedRows().empty();
    choice.tapeFile = QString::fromLocal8Bit(host_.TapeFilePath().c_str());
    TPrintTapeDialog dialog(choice, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    choice = dialog.Choice();
    const std::vector<int> rows = choice.selectionRange ? SelectedRows() : std::vector<int> {};
    const char sep = host_.DecimalChar();

    if (choice.printToFile) {
        // The tape's file takes the schedule as one page.
        const auto pages =
            SchedulePrintPages(terms_, schedule_, rows, std::numeric_limits<int>::max(), sep);
        host_.PrintLinesToTapeFile(pages.front());
        return;
    }
    QPrinter printer;
    ConfigurePrinter(printer, choice);
    printer.setDocName("Amortization Schedule");
    const QFont font = SchedulePrintFont();
    QString error;
    if (!PrintPages(printer,
            SchedulePrintPages(terms_, schedule_, rows, LinesPerPage(printer, font), sep), font,
            &error))
        ShowFileError(error);
}
