// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPainter;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What the print dialog of the tape holds between two prints.
struct PrintTapeChoice {
    bool selectionRange = false;
    bool printToFile = false; // append to the tape file instead of printing
    QString tapeFile =
        QStringLiteral("CALCULAT.TXT"); // the tape file; relative: to the current folder
    QString printer; // empty: the PDF printer
    bool printerChosen = false;
    QString pdfFile = QStringLiteral("CALCULAT.PDF"); // relative: to the current folder
    int copies = 1;
};

// The tape's print dialog: printer (the system's printers and a PDF printer that is always
// there) with the PDF file's full path, copies, range All/Selection (no page ranges) and the
// print-to-file box, which names the whole path of the tape file it appends to. OK with the PDF
// printer refuses an empty name, a folder or a missing folder, and asks before an existing file is
// replaced.
class TPrintTapeDialog : public QDialog
{
    Q_OBJECT
public:
    TPrintTapeDialog(const PrintTapeChoice &choice, QWidget *parent = nullptr);
    PrintTapeChoice Choice() const;

    static QString PdfPrinterName();
    // The name as a full, clean path from the current folder; empty for a blank name.
    static QString AbsolutePdfPath(const QString &name);

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool PdfChosen() const;
    void PrinterChanged();
    void BrowsePdfFile();
    bool PdfFileUsable();

    QComboBox *PrinterBox;
    QLineEdit *PdfFileEdit;
    QPushButton *PdfBrowseButton;
    QSpinBox *CopiesSpin;
    QRadioButton *RangeAll;
    QRadioButton *RangeSelection;
    QCheckBox *PrintToFileBox;
    QString tapeFile;
    // An existing file the user already agreed to replace.
    QString replaceConfirmed;
    bool centred = false;
};

// A file of that name in the tape file's folder: where a PDF goes by default, so that a program
// run in "/" or a read-only folder does not offer to write there.
QString BesideTapeFile(const QString &tapeFile, const QString &name);

// Sets up printer for the choice (a named system printer, or PDF output to the chosen file).
void ConfigurePrinter(QPrinter &printer, const PrintTapeChoice &choice);

// Starts painter on printer; false with the reason (the PDF file or the printer named) when
// the printer cannot be used. Shared by every document the program prints.
bool BeginPrinting(QPainter &painter, QPrinter &printer, QString *error);

// Prints lines one below the other from the top left of the printable area, a new page when
// one is full, nothing else. The document is ended even when a line fails. False with the
// reason when the printer could not be used.
bool PrintTapeLines(QPrinter &printer, const QStringList &lines, const QFont &font, QString *error);
