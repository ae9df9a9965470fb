// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/TapePrint.h"

#include "widgets/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// "Append to /home/ann/CALCULAT.TXT instead of printing": the whole path, so the user knows
// where the lines go; the mnemonic stays on the file name's "TXT".
QString TapeFileCaption(const QString &tapeFile)
{
    QString path = QDir::cleanPath(QDir::current().absoluteFilePath(tapeFile));
    // A single "&" in a check box caption marks a mnemonic, so those in the path are doubled to
    // show as themselves. This has to come before the mnemonic is inserted, or that one would be
    // doubled too.
    path.replace(QLatin1Char('&'), QLatin1String("&&"));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must lie in the file name: in "/home/a.b/TAPE" the last dot is at 7 and the last
    // slash at 9, so no mnemonic is inserted.
    if (dot > path.lastIndexOf(QLatin1Char('/')))
        path.insert(dot + 1, QLatin1Char('&'));
    return QStringLiteral("Append to %1 instead of printing").arg(path);
}

} // namespace

TPrintTapeDialog::TPrintTapeDialog(const PrintTapeChoice &choice, QWidget *parent)
    : QDialog(parent)
{
    setObjectName("PrintTapeDialog");
    setWindowTitle("Print");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    PrinterBox = new QComboBox(this);
    PrinterBox->setObjectName("PrinterBox");
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    PrinterBox->addItems(printers);
    // Has to stay the last entry, since PdfChosen recognises it by its position.
    PrinterBox->addItem(PdfPrinterName());
    // Until the user has picked one, the system's default printer, else the PDF printer.
    const QString wanted =
        choice.printerChosen ? choice.printer : QPrinterInfo::defaultPrinterName();
    // A printer that is gone gives -1, and so does the empty name Choice returns for the PDF
    // printer. Both then fall to the index after the system's printers: with two of them, index 2,
    // the PDF entry.
    int index = wanted.isEmpty() ? -1 : int(printers.indexOf(wanted));
    if (index < 0)
        index = int(printers.size());
    PrinterBox->setCurrentIndex(index);

    // The full path, so the user sees where the file goes.
    PdfFileEdit = new QLineEdit(AbsolutePdfPath(choice.pdfFile), this);
    PdfFileEdit->setObjectName("PdfFileEdit");
    // Wide enough for the whole path, within reason; the tool-tip holds it in any case.
    const QString shownPath = PdfFileEdit->text();
    // A path 300 pixels wide asks for 324; one of 700 stops at 560.
    PdfFileEdit->setMinimumWidth(
        std::min(560, PdfFileEdit->fontMetrics().horizontalAdvance(shownPath) + 24));
    PdfFileEdit->setToolTip(shownPath);
    connect(PdfFileEdit, &QLineEdit::textChanged, PdfFileEdit, &QLineEdit::setToolTip);
    PdfBrowseButton = new QPushButton("&Browse...", this);
    PdfBrowseButton->setObjectName("PdfBrowseButton");
    // An auto-default button becomes the default while it has the focus, and Enter would then open
    // the file dialog instead of pressing OK.
    PdfBrowseButton->setAutoDefault(false);
    connect(PdfBrowseButton, &QPushButton::clicked, this, &TPrintTapeDialog::BrowsePdfFile);
    CopiesSpin = new QSpinBox(this);
    CopiesSpin->setObjectName("CopiesSpin");
    CopiesSpin->setRange(1, 99);
    // The spin box clamps to the range set above, so a stored 0 shows as 1.
    CopiesSpin->setValue(choice.copies);

    auto *range = new QGroupBox("Print range", this);
    // The two buttons share the group box as parent, which makes them exclusive: checking one is
    // enough.
    RangeAll = new QRadioButton("&All", range);
    RangeAll->setObjectName("RangeAll");
    RangeSelection = new QRadioButton("&Selection", range);
    RangeSelection->setObjectName("RangeSelection");
    (choice.selectionRange ? RangeSelection : RangeAll)->setChecked(true);
    auto *rangeLayout = new QVBoxLayout(range);
    rangeLayout->addWidget(RangeAll);
    rangeLayout->addWidget(RangeSelection);

    // Says what it does: it is not the PDF printer's file.
    PrintToFileBox = new QCheckBox(TapeFileCaption(choice.tapeFile), this);
    PrintToFileBox->setObjectName("PrintToFileBox");
    PrintToFileBox->setChecked(choice.printToFile);
    // Kept as the caller gave it, so Choice hands back the same name and not the full path shown
    // in the caption.
    tapeFile = choice.tapeFile;

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("PrintButtons");
    // Mnemonics of the program's own: some desktop themes give these two letters that clash
    // with the fields'. OK is the default button, so Enter prints from any field.
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText("&OK");
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText("Ca&ncel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow("&Printer:", PrinterBox);
    auto *pdfRow = new QHBoxLayout;
    pdfRow->addWidget(PdfFileEdit, 1);
    pdfRow->addWidget(PdfBrowseButton);
    // The label's mnemonic and name go to the field, not to the row holding it.
    auto *pdfLabel = new QLabel("PDF &file:", this);
    pdfLabel->setBuddy(PdfFileEdit);
    form->addRow(pdfLabel, pdfRow);
    form->addRow("&Copies:", CopiesSpin);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(range);
    layout->addWidget(PrintToFileBox);
    layout->addWidget(buttons);

    // Connected after the index was set, so the first selection sends no signal here; the direct
    // call below sets the enabled state for it.
    connect(PrinterBox, &QComboBox::currentIndexChanged, this, &TPrintTapeDialog::PrinterChanged);
    PrinterChanged();
}

QString TPrintTapeDialog::PdfPrinterName() { return QStringLiteral("PDF file"); }

QString TPrintTapeDialog::AbsolutePdfPath(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QString()
                             : QDir::cleanPath(QDir::current().absoluteFilePath(trimmed));
}

bool TPrintTapeDialog::PdfChosen() const
{
    // Compared by position and not by text, so a system printer that happens to have the same name
    // is still treated as a printer.
    return PrinterBox->currentIndex() == PrinterBox->count() - 1;
}

void TPrintTapeDialog::PrinterChanged()
{
    // Disabling keeps the text, so the path is still there when the user goes back to the PDF
    // printer.
    PdfFileEdit->setEnabled(PdfChosen());
    PdfBrowseButton->setEnabled(PdfChosen());
}

void TPrintTapeDialog::BrowsePdfFile()
{
    // The file dialog asks before it lets an existing file be chosen.
    const QString path = QFileDialog::getSaveFileName(
        this, "PDF file", AbsolutePdfPath(PdfFileEdit->text()), "PDF files (*.pdf)");
    // Empty means the file dialog was cancelled: the field and any earlier agreement stay as they
    // are.
    if (path.isEmpty())
        return;
    PdfFileEdit->setText(QDir::cleanPath(path));
    // Spares the user a second question on OK. The agreement holds for this exact path only;
    // another name typed afterwards is asked about again.
    replaceConfirmed = PdfFileEdit->text();
}

void TPrintTapeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show centres the dialog; a later one leaves it where the user put it.
    if (centred)
        return;
    centred = true;
    CentreOnScreen(this);
}

void TPrintTapeDialog::accept()
{
    // The PDF path matters only when a PDF will be written, so a bad one does not block a system
    // printer or appending to the tape file. Returning without the base call keeps the dialog
    // open.
    if (PdfChosen() && !PrintToFileBox->isChecked() && !PdfFileUsable())
        return;
    QDialog::accept();
}

bool TPrintTapeDialog::PdfFileUsable()
{
    const QString path = AbsolutePdfPath(PdfFileEdit->text());
    // Returns false itself, so each failed check can show its box, put the focus back and leave in
    // one statement.
    const auto refuse = [this](const QString &text) {
        QMessageBox box(QMessageBox::Warning, "Print", text, QMessageBox::Ok, this);
        box.setObjectName("PdfFileBox");
        box.exec();
        PdfFileEdit->setFocus();
        return false;
    };
    if (path.isEmpty())
        return refuse("Enter the name of the PDF file to print to.");
    const QFileInfo file(path);
    if (file.isDir())
        return refuse(QStringLiteral("%1 is a folder. Enter the name of the PDF file.").arg(path));
    if (!file.absoluteDir().exists())
        return refuse(QStringLiteral("The folder %1 does not exist.").arg(file.absolutePath()));
    // Written back before the question, so the field shows the path being asked about, and Choice
    // later reads the same one.
    PdfFileEdit->setText(path);
    if (file.exists() && path != replaceConfirmed) {
        QMessageBox box(QMessageBox::Question, "Print",
            QStringLiteral("%1 already exists. Replace it?").arg(path), QMessageBox::NoButton,
            this);
        box.setObjectName("PdfReplaceBox");
        QPushButton *yes = box.addButton("&Yes", QMessageBox::YesRole);
        QPushButton *no = box.addButton("&No", QMessageBox::NoRole);
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        // Esc counts as No through the escape button, so nothing but a click on Yes gets past this
        // point.
        if (box.clickedButton() != yes) {
            PdfFileEdit->setFocus();
            return false;
        }
        replaceConfirmed = path;
    }
    return true;
}

PrintTapeChoice TPrintTapeDialog::Choice() const
{
    PrintTapeChoice choice;
    choice.selectionRange = RangeSelection->isChecked();
    choice.printToFile = PrintToFileBox->isChecked();
    choice.tapeFile = tapeFile;
    // The empty name is the mark ConfigurePrinter tests for PDF output.
    choice.printer = PdfChosen() ? QString() : PrinterBox->currentText();
    choice.pdfFile = AbsolutePdfPath(PdfFileEdit->text());
    choice.copies = CopiesSpin->value();
    // Makes the next dialog start from this choice instead of the system's default printer.
    choice.printerChosen = true;
    return choice;
}

QString BesideTapeFile(const QString &tapeFile, const QString &name)
{
    // For "/home/ann/CALCULAT.TXT" and "CALCULAT.PDF" this gives "/home/ann/CALCULAT.PDF". A name
    // that is already absolute comes back unchanged.
    return QFileInfo(QDir::current().absoluteFilePath(tapeFile)).dir().filePath(name);
}

void ConfigurePrinter(QPrinter &printer, const PrintTapeChoice &choice)
{
    if (choice.printer.isEmpty()) {
        // Set explicitly, so a file name without the .pdf ending still produces a PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.pdfFile);
    } else {
        printer.setPrinterName(choice.printer);
    }
    printer.setCopyCount(choice.copies);
    printer.setDocName("Tape");
}

bool BeginPrinting(QPainter &painter, QPrinter &printer, QString *error)
{
    if (painter.begin(&printer))
        return true;
    if (error)
        *error = printer.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("Cannot write %1.").arg(printer.outputFileName())
            : QStringLiteral("The printer %1 cannot be used.").arg(printer.printerName());
    return false;
}

bool PrintTapeLines(QPrinter &printer, const QStringList &lines, const QFont &font, QString *error)
{
    QPainter painter;
    if (!BeginPrinting(painter, printer, error))
        return false;
    // The screen font is given in pixels at 96 dpi; the printer gets the same point size.
    QFont printFont = font;
    // 16 pixels become 12 points. The font must have been sized in pixels, as pixelSize() is -1
    // for one sized in points.
    printFont.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    painter.setFont(printFont);
    // Measured for the printer: screen metrics would give a line height in the wrong pixels for
    // its resolution.
    const QFontMetrics metrics(printFont, &printer);
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    int y = 0;
    bool ok = true;
    for (const QString &line : lines) {
        // With a page of 1000 and lines of 300, three lines fit; the fourth would end at 1200 and
        // starts a new page. The y > 0 test keeps a line taller than the page from leaving an
        // empty page before it.
        if (y > 0 && y + lineHeight > pageHeight) {
            if (!printer.newPage()) {
                ok = false;
                break;
            }
            y = 0;
        }
        // drawText takes the baseline, so the ascent is added to put the top of the line at y.
        painter.drawText(0, y + metrics.ascent(), line);
        y += lineHeight;
    }
    // end() stands first in the condition so that it runs even after a failed page; the other way
    // round it would be skipped.
    if (!painter.end() && ok)
        ok = false;
    if (!ok && error)
        *error = QStringLiteral("Printing the tape failed.");
    return ok;
}
