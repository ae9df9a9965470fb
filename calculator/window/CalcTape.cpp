// SPDX-License-Identifier: GPL-3.0-or-later
// The tape keys (CT, Tape, Copy and Print), the tape's context menu, and the tape kept
// between sessions.
#include "window/Calc.h"

#include "core/FileLocations.h"
#include "core/TapeFile.h"
#include "core/TapeJournal.h"
#include "widgets/QtText.h"
#include "widgets/SaveFile.h"
#include "window/TapeKeeper.h"
#include "window/TapeView.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QTextCursor>
#include <QTimer>

#include <cstdio>
#include <limits>

// Keeps the tape widget, TapeBox, and the journal on disk in step. An edit goes to TapeBox first
// and then, if there is a keeper, to that keeper, which writes the journal on its own thread. At
// start the journal is only opened; RestoreSoon then feeds its lines to TapeBox one chunk per turn
// of the event loop, and the keeper is made once the last line is in. Adding, removing, clearing,
// copying, saving and printing call RestoreTape first, so they work on the whole tape and new
// lines land below the kept ones.
bool Tcalculator1::AppendTapeLine(const std::string &line)
{
    RestoreTape();
    // A line the widget refuses is not handed to the keeper, so the journal gets no line that the
    // tape lacks.
    if (!TapeBox->AppendLine(ToQString(line))) {
        ShowStandardError("Unable to insert a line");
        return false;
    }
    if (keeper)
        keeper->Append(line);
    return true;
}

void Tcalculator1::RemoveLastTapeLine()
{
    RestoreTape();
    // On an empty tape no remove record is handed over, since nothing left the tape.
    if (TapeBox->LineCount() == 0)
        return;
    TapeBox->RemoveLastLine();
    if (keeper)
        keeper->RemoveLast();
}

void Tcalculator1::ButtonClearTapeClick()
{
    RestoreTape();
    TapeBox->ClearLines();
    if (keeper)
        keeper->Rewrite({});
}

void Tcalculator1::CreateTapeActions()
{
    SaveTapeAsAction = new QAction("&Save Tape As...", this);
    SaveTapeAsAction->setObjectName("SaveTapeAsAction");
    SaveTapeAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveTapeAsAction->setShortcutContext(Qt::WindowShortcut);
    SaveTapeAsAction->setShortcutVisibleInContextMenu(true);
    connect(SaveTapeAsAction, &QAction::triggered, this, &Tcalculator1::SaveTapeAsClick);
    // Added to the window as well as to the tape's menu, so that the shortcut works while the menu
    // is closed.
    addAction(SaveTapeAsAction);

    KeepTapeAction = new QAction("&Keep Tape Between Sessions", this);
    KeepTapeAction->setObjectName("KeepTapeAction");
    KeepTapeAction->setCheckable(true);
    KeepTapeAction->setChecked(keepTape);
    // QAction emits triggered for the user's choice but not for setChecked, so the setChecked call
    // in KeepTapeClick does not run that method again.
    connect(KeepTapeAction, &QAction::triggered, this, &Tcalculator1::KeepTapeClick);

    TapeBox->SetMenuActions({ SaveTapeAsAction, KeepTapeAction });
}

void Tcalculator1::KeepTapeBetweenSessions()
{
    // Set even when keeping is off, because KeepTapeClick starts a journal only if journalFolder
    // has a value.
    journalFolder = TapeJournalFolder(programDir, UserConfigHome(), UserStateHome());
    if (keepTape)
        StartKeepingTape(true);
}

std::string Tcalculator1::TapeJournal() const { return keeper ? keeper->Path() : std::string(); }

void Tcalculator1::FlushTapeJournal()
{
    // Finishing the restore first means that the rewrite it may ask for and the new session line
    // are flushed too.
    RestoreTape();
    if (keeper)
        keeper->Flush();
}

// atStart: the kept lines come back once the window is up; switched on later, the journal
// takes the tape as it is.
void Tcalculator1::StartKeepingTape(bool atStart)
{
    auto file = std::make_unique<TapeJournalFile>(TapeJournalPath(*journalFolder));
    const TapeJournalFile::OpenResult opened = file->Open();
    switch (opened.status) {
    case TapeJournalFile::OpenStatus::Open:
        break;
    // openedJournal stays empty in this case, so at start RestoreSome has only the message to add.
    case TapeJournalFile::OpenStatus::HeldByOther:
        TapeNotKept("another Quantora keeps it",
            QStringLiteral("%1 is in use by another running copy")
                .arg(QString::fromStdString(file->Path())));
        return;
    case TapeJournalFile::OpenStatus::Unwritable:
        TapeNotKept(opened.reason,
            QStringLiteral("cannot write %1: %2")
                .arg(QString::fromStdString(file->Path()), QString::fromStdString(opened.reason)));
        // A journal that may only be read still gives its lines back, once.
        if (atStart && file->Readable())
            openedJournal = std::move(file);
        return;
    }
    if (atStart) {
        openedJournal = std::move(file);
        restorePending = true;
        return;
    }
    // The lines read are dropped because the rewrite below replaces them with the tape's; the read
    // itself is needed, since TapeKeeper takes a journal whose contents have been read.
    file->Read();
    Keep(std::move(file));
    std::vector<std::string> lines;
    for (const QString &line : TapeBox->AllLines())
        lines.push_back(FromQString(line));
    keeper->Rewrite(std::move(lines));
}

void Tcalculator1::Keep(std::unique_ptr<TapeJournalFile> file)
{
    keeper = std::make_unique<TapeKeeper>(std::move(file));
    // Failed is emitted on the keeper's thread. With this window as the context object the call is
    // queued to the window's thread, where widgets may be touched.
    connect(keeper.get(), &TapeKeeper::Failed, this, [this](const QString &reason) {
        TapeNotKept(FromQString(reason),
            QStringLiteral("cannot write %1: %2")
                .arg(QString::fromStdString(TapeJournal()), reason));
    });
}

// One pass without a limit takes all the lines still missing and clears restorePending. It also
// completes a restore that RestoreSoon has half done.
void Tcalculator1::RestoreTape()
{
    while (restorePending)
        RestoreSome(std::numeric_limits<std::size_t>::max());
}

// The zero timer lets waiting events run between chunks. If one of them completes the restore
// through RestoreTape, the timer still fires, finds restorePending false and does nothing.
void Tcalculator1::RestoreSoon()
{
    if (!restorePending)
        return;
    RestoreSome(kRestoreChunk);
    if (restorePending)
        QTimer::singleShot(0, this, &Tcalculator1::RestoreSoon);
}

// Adds up to maxLines kept lines, continuing where the last call stopped. The call that adds the
// last one also ends the restore: it either makes the keeper or, if the journal cannot be written,
// lets go of the file and shows the message.
void Tcalculator1::RestoreSome(std::size_t maxLines)
{
    if (!openedJournal) {
        restorePending = false;
        if (!notKeptLine.empty())
            TapeBox->AppendLine(ToQString(std::exchange(notKeptLine, {})));
        return;
    }
    // The journal is read once, on the first chunk; restoring holds the lines and the next index
    // between calls.
    if (!restoring) {
        JournalContents contents = openedJournal->Read();
        restoring = std::make_unique<PendingRestore>();
        restoring->rewrite = contents.NeedsRewrite();
        restoring->lines = std::move(contents.lines);
    }
    const std::vector<std::string> &lines = restoring->lines;
    // With 5 lines and maxLines 2, the calls take 2, 2 and 1, and next goes to 2, 4 and 5. An
    // empty journal gives a count of 0 and goes straight on to the end of the restore.
    const std::size_t count = std::min(maxLines, lines.size() - restoring->next);
    QStringList chunk;
    chunk.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = restoring->next; i < restoring->next + count; ++i)
        chunk << ToQString(lines[i]);
    TapeBox->AppendLines(chunk);
    restoring->next += count;
    if (restoring->next < lines.size())
        return;

    // Cleared before AppendTapeLine below, which calls RestoreTape and must find nothing left to
    // restore.
    restorePending = false;
    if (!notKeptLine.empty()) {
        // Read, not kept: no session begins in it.
        openedJournal.reset();
        restoring.reset();
        TapeBox->AppendLine(ToQString(std::exchange(notKeptLine, {})));
        return;
    }
    Keep(std::move(openedJournal));
    // Handed over before the session line, so the keeper writes the old lines first and the
    // session line after them.
    if (restoring->rewrite)
        keeper->Rewrite(std::move(restoring->lines));
    restoring.reset();
    const QString when =
        QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    // Goes through AppendTapeLine, unlike the restored lines, because the journal does not hold it
    // yet.
    AppendTapeLine(TapeSessionLine(FromQString(when)));
}

// Said once on standard error and once on the tape: the calculator goes on without it.
void Tcalculator1::TapeNotKept(const std::string &why, const QString &detail)
{
    std::fprintf(stderr, "QUANTORA: the tape is not kept: %s\n", detail.toLocal8Bit().constData());
    const std::string line = "Tape not kept: " + why;
    // Before the window is shown the message waits in notKeptLine, and restorePending is set even
    // without a journal so that RestoreSome runs and puts it below any restored lines.
    if (!shown) {
        notKeptLine = line;
        restorePending = true;
    } else
        TapeBox->AppendLine(ToQString(line));
}

void Tcalculator1::KeepTapeClick()
{
    keepTape = !keepTape;
    KeepTapeAction->setChecked(keepTape);
    const SettingsWrite written = settings.SaveKeepTape(keepTape);
    if (!keepTape) {
        // Lines not yet restored exist only in the journal, so they must reach the tape before the
        // journal is deleted. This also makes the keeper that Delete is called on.
        if (restorePending)
            RestoreTape();
        if (keeper)
            keeper->Delete();
        keeper.reset();
    } else if (journalFolder && !keeper) {
        StartKeepingTape(false);
    }
    // Reported last: a setting that could not be saved does not stop the switch for this session.
    if (!written.Ok())
        ShowStandardError(written.message);
}

QString Tcalculator1::AskSaveTapePath()
{
    return QFileDialog::getSaveFileName(this, "Save Tape As", QString(),
        "Text files (*.txt);;All files (*)", nullptr, QFileDialog::DontConfirmOverwrite);
}

void Tcalculator1::SaveTapeAsClick()
{
    RestoreTape();
    const QString path = AskSaveTapePath();
    if (path.isEmpty())
        return;
    QString text = TapeBox->HasSelection() ? TapeBox->SelectedText()
                                           : TapeBox->AllLines().join(QLatin1Char('\n'));
    // "a\nb" becomes "a\nb\n", while an empty tape stays empty rather than becoming one blank
    // line.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    // Must outlive the call below, which gets only a view of these bytes.
    const QByteArray bytes = text.toUtf8();
    SaveFileAsking(this, path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void Tcalculator1::ButtonTapeClick()
{
    // Stepwise, so the window visibly shrinks or grows.
    static constexpr int kShrink[] = { 350, 300, 200, 184 };
    // Back to the width the window opened with: any wider leaves a strip the panel does not
    // cover.
    static constexpr int kGrow[] = { 200, 300, kClientWidth };
    // The last shrink step, 184, lies below this limit, so the next click takes the other branch
    // and grows the window again.
    if (width() > 185) {
        for (int w : kShrink)
            setFixedWidth(w);
    } else {
        for (int w : kGrow)
            setFixedWidth(w);
    }
}

void Tcalculator1::ButtonCopyClick()
{
    RestoreTape();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (TapeBox->HasSelection()) {
        clipboard->setText(TapeBox->SelectedText());
        return;
    }
    clipboard->setText(TapeBox->AllLines().join(QLatin1Char('\n')));
    // textCursor returns a copy, so the move counts only once it is set back. A copied selection
    // returns earlier and stays selected.
    QTextCursor start = TapeBox->textCursor();
    start.movePosition(QTextCursor::Start);
    TapeBox->setTextCursor(start);
}

bool Tcalculator1::RunPrintDialog(PrintTapeChoice &choice)
{
    TPrintTapeDialog dialog(choice, this);
    dialog.setProperty(kNoActivation, true);
    // On cancel the caller's choice is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}

void Tcalculator1::ButtonPrintClick()
{
    RestoreTape();
    printChoice.selectionRange = TapeBox->HasSelection();
    printChoice.tapeFile = QString::fromLocal8Bit(TapeFilePath().c_str());
    // Until a printer has been chosen, the PDF path is worked out again on each click, beside the
    // current tape file.
    if (!printChoice.printerChosen)
        printChoice.pdfFile = BesideTapeFile(printChoice.tapeFile, QStringLiteral("CALCULAT.PDF"));
    if (!RunPrintDialog(printChoice))
        return;
    if (printChoice.printToFile)
        PrintToTapeFile();
    else
        PrintToPrinter(printChoice.selectionRange);
}

// Asking for the selection when nothing is selected gives the whole tape, which is what lets
// PrintToTapeFile always pass true.
std::vector<std::string> Tcalculator1::ChosenTapeLines(bool selection) const
{
    if (selection && TapeBox->HasSelection())
        return SplitTapeText(FromQString(TapeBox->SelectedText()));
    std::vector<std::string> lines;
    for (const QString &line : TapeBox->AllLines())
        lines.push_back(FromQString(line));
    return lines;
}

void Tcalculator1::ShowFileError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, "Error", text, QMessageBox::Ok, this);
    box.setObjectName("FileErrorBox");
    box.exec();
}

std::string Tcalculator1::TapeFilePath() const { return SystemTapeFilePath(); }

bool Tcalculator1::PrintLinesToTapeFile(const std::vector<std::string> &lines)
{
    const TapeFileResult result =
        AppendToTapeFile(SystemTapeFileOps(), TapeFilePath(), lines, tapeFileLarge);
    if (!result.Ok())
        ShowFileError(QString::fromLocal8Bit(result.message.c_str()));
    return result.Ok();
}

// The file gets the selection whatever range the dialog chose.
void Tcalculator1::PrintToTapeFile() { PrintLinesToTapeFile(ChosenTapeLines(true)); }

void Tcalculator1::PrintToPrinter(bool selectionRange)
{
    QStringList lines;
    for (const std::string &line : ChosenTapeLines(selectionRange))
        lines << ToQString(line);
    QPrinter printer;
    ConfigurePrinter(printer, printChoice);
    QString error;
    if (!PrintTapeLines(printer, lines, TapeBox->font(), &error))
        ShowFileError(error);
}
