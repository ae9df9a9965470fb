// SPDX-License-Identifier: GPL-3.0-or-later
// The tape keys: CT, Tape, Copy and Print.
#include "window/Calc.h"

#include "core/TapeFile.h"
#include "widgets/QtText.h"
#include "window/TapeView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QTextCursor>

bool Tcalculator1::AppendTapeLine(const std::string &line)
{
    if (TapeBox->AppendLine(ToQString(line)))
        return true;
    ShowStandardError("Unable to insert a line");
    return false;
}

void Tcalculator1::RemoveLastTapeLine() { TapeBox->RemoveLastLine(); }

void Tcalculator1::ButtonClearTapeClick() { TapeBox->ClearLines(); }

void Tcalculator1::ButtonTapeClick()
{
    // Stepwise, so the window visibly shrinks or grows.
    static constexpr int kShrink[] = { 350, 300, 200, 184 };
    // Back to the width the window opened with: any wider leaves a strip the panel does not
    // cover.
    static constexpr int kGrow[] = { 200, 300, kClientWidth };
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
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (TapeBox->HasSelection()) {
        clipboard->setText(TapeBox->SelectedText());
        return;
    }
    clipboard->setText(TapeBox->AllLines().join(QLatin1Char('\n')));
    QTextCursor start = TapeBox->textCursor();
    start.movePosition(QTextCursor::Start);
    TapeBox->setTextCursor(start);
}

bool Tcalculator1::RunPrintDialog(PrintTapeChoice &choice)
{
    TPrintTapeDialog dialog(choice, this);
    dialog.setProperty(kNoActivation, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}

void Tcalculator1::ButtonPrintClick()
{
    printChoice.selectionRange = TapeBox->HasSelection();
    printChoice.tapeFile = QString::fromLocal8Bit(TapeFilePath().c_str());
    if (!RunPrintDialog(printChoice))
        return;
    if (printChoice.printToFile)
        PrintToTapeFile();
    else
        PrintToPrinter(printChoice.selectionRange);
}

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
