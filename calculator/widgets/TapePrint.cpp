// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/TapePrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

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
    PrinterBox->addItem(PdfPrinterName());
    // Until the user has picked one, the system's default printer, else the PDF printer.
    const QString wanted =
        choice.printerChosen ? choice.printer : QPrinterInfo::defaultPrinterName();
    int index = wanted.isEmpty() ? -1 : int(printers.indexOf(wanted));
    if (index < 0)
        index = int(printers.size());
    PrinterBox->setCurrentIndex(index);

    PdfFileEdit = new QLineEdit(choice.pdfFile, this);
    PdfFileEdit->setObjectName("PdfFileEdit");
    CopiesSpin = new QSpinBox(this);
    CopiesSpin->setObjectName("CopiesSpin");
    CopiesSpin->setRange(1, 99);
    CopiesSpin->setValue(choice.copies);

    auto *range = new QGroupBox("Print range", this);
    RangeAll = new QRadioButton("&All", range);
    RangeAll->setObjectName("RangeAll");
    RangeSelection = new QRadioButton("&Selection", range);
    RangeSelection->setObjectName("RangeSelection");
    (choice.selectionRange ? RangeSelection : RangeAll)->setChecked(true);
    auto *rangeLayout = new QVBoxLayout(range);
    rangeLayout->addWidget(RangeAll);
    rangeLayout->addWidget(RangeSelection);

    PrintToFileBox = new QCheckBox("Print to &file", this);
    PrintToFileBox->setObjectName("PrintToFileBox");
    PrintToFileBox->setChecked(choice.printToFile);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("PrintButtons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow("&Printer:", PrinterBox);
    form->addRow("PDF &file:", PdfFileEdit);
    form->addRow("&Copies:", CopiesSpin);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(range);
    layout->addWidget(PrintToFileBox);
    layout->addWidget(buttons);

    connect(PrinterBox, &QComboBox::currentIndexChanged, this, &TPrintTapeDialog::PrinterChanged);
    PrinterChanged();
}

QString TPrintTapeDialog::PdfPrinterName() { return QStringLiteral("PDF file"); }

void TPrintTapeDialog::PrinterChanged()
{
    PdfFileEdit->setEnabled(PrinterBox->currentIndex() == PrinterBox->count() - 1);
}

PrintTapeChoice TPrintTapeDialog::Choice() const
{
    PrintTapeChoice choice;
    choice.selectionRange = RangeSelection->isChecked();
    choice.printToFile = PrintToFileBox->isChecked();
    const bool pdf = PrinterBox->currentIndex() == PrinterBox->count() - 1;
    choice.printer = pdf ? QString() : PrinterBox->currentText();
    choice.pdfFile = PdfFileEdit->text();
    choice.copies = CopiesSpin->value();
    choice.printerChosen = true;
    return choice;
}

void ConfigurePrinter(QPrinter &printer, const PrintTapeChoice &choice)
{
    if (choice.printer.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.pdfFile);
    } else {
        printer.setPrinterName(choice.printer);
    }
    printer.setCopyCount(choice.copies);
    printer.setDocName("Tape");
}

bool PrintTapeLines(QPrinter &printer, const QStringList &lines, const QFont &font, QString *error)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = printer.outputFormat() == QPrinter::PdfFormat
                ? QStringLiteral("Cannot write %1.").arg(printer.outputFileName())
                : QStringLiteral("The printer %1 cannot be used.").arg(printer.printerName());
        return false;
    }
    // The screen font is given in pixels at 96 dpi; the printer gets the same point size.
    QFont printFont = font;
    printFont.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    painter.setFont(printFont);
    const QFontMetrics metrics(printFont, &printer);
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    int y = 0;
    bool ok = true;
    for (const QString &line : lines) {
        if (y > 0 && y + lineHeight > pageHeight) {
            if (!printer.newPage()) {
                ok = false;
                break;
            }
            y = 0;
        }
        painter.drawText(0, y + metrics.ascent(), line);
        y += lineHeight;
    }
    if (!painter.end() && ok)
        ok = false;
    if (!ok && error)
        *error = QStringLiteral("Printing the tape failed.");
    return ok;
}
