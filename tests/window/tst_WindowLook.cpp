// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window as the desktop cannot change it: what the settings file holds from
// the first paint, the layout's colours under any palette, the first size after the tape key.
#include "dialogs/DialogRegistry.h"
#include "help/Calabout.h"
#include "help/Showhelp.h"
#include "widgets/ACGButton.h"
#include "widgets/DialogForm.h"
#include "widgets/ErrorBox.h"
#include "widgets/GroupBox.h"
#include "widgets/TapePrint.h"
#include "window/Calc.h"
#include "window/TapeView.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Grabber = std::function<QImage(Tcalculator1 &)>;

// Makes a Grabber that builds a fresh window at each call, grabs it and destroys it on return. The
// lambda holds make by value because it is run long after this function has returned.
template <class Window> Grabber Shown(std::function<std::unique_ptr<Window>(Tcalculator1 &)> make)
{
    return [make](Tcalculator1 &calc) {
        std::unique_ptr<Window> window = make(calc);
        window->show();
        // The lambda around QVERIFY gives its bare return a void function to leave; the enclosing
        // one has to return an image.
        [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
        // Only the colours are compared, not which button happens to hold the focus or the
        // default frame.
        if (QWidget *focus = window->focusWidget())
            focus->clearFocus();
        // The word template is needed because the type of window depends on the template's
        // parameter. Auto-default goes off first, as such a button can become the default again.
        for (QPushButton *button : window->template findChildren<QPushButton *>()) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
        // Lets the repaints caused by the changes above run before the picture is taken.
        QTest::qWait(20);
        return window->grab().toImage();
    };
}

// The row is held by reference and used only when the test runs, so the table from
// FinancialDialogs() has to outlive the making of the test data. The calculator is handed over
// twice, the second time as a pointer.
Grabber Dialog(const FinancialDialogRow &row)
{
    return Shown<DialogForm>([&row](Tcalculator1 &calc) { return row.make(calc, &calc); });
}

// A box the program opens modally, grabbed and closed while it is up.
QImage GrabModal(const std::function<void()> &open)
{
    // Doubles as the mark that the picture is taken: while it is null the timer keeps looking,
    // afterwards it leaves modal widgets alone. A null result means none was found.
    QImage shot;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && shot.isNull()) {
            shot = modal->grab().toImage();
            // Ends the box's own event loop; without it open() would not return.
            modal->close();
        }
    });
    poll.start();
    open();
    return shot;
}

// A dark desktop theme as the application sees it: every role of every group dark.
QPalette DarkPalette()
{
    QPalette dark;
    const QColor ground(45, 45, 45), field(25, 25, 25), light(235, 235, 235);
    // All three groups are set, since a window that is inactive or has disabled controls would
    // otherwise still draw with light colours.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        for (auto role : { QPalette::Window, QPalette::Button, QPalette::AlternateBase,
                 QPalette::Mid, QPalette::Midlight, QPalette::ToolTipBase })
            dark.setColor(group, role, ground);
        dark.setColor(group, QPalette::Base, field);
        dark.setColor(group, QPalette::Dark, QColor(15, 15, 15));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Light, QColor(70, 70, 70));
        for (auto role :
            { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
                QPalette::ToolTipText, QPalette::HighlightedText, QPalette::PlaceholderText })
            dark.setColor(group, role, light);
        dark.setColor(group, QPalette::Highlight, QColor(90, 60, 140));
    }
    return dark;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failure here is recorded but leaves only this helper; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives an empty array, which the comparisons in the tests then show
// as a mismatch.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The largest difference in any one channel, from 0 to 255. For (128,128,128) against (200,190,60)
// the differences are 72, 62 and 68, and the result is 72.
int Contrast(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
        std::abs(qBlue(a) - qBlue(b)) });
}

} // namespace

// Lets a Grabber be a column of test data, stored as a QVariant and fetched by QFETCH.
Q_DECLARE_METATYPE(Grabber)

class tst_WindowLook : public QObject
{
    Q_OBJECT

    QTemporaryDir programDir;
    // The palette the run started with, put back after each test, because QApplication's palette
    // outlives the windows.
    QPalette desktopPalette;
    // A member and not a local, so a test can replace the window in mid-run and cleanup destroys
    // it even after a failed check.
    std::unique_ptr<Tcalculator1> calc;

    QString Ini() const { return programDir.filePath("CUSTOM.INI"); }

private slots:
    void initTestCase()
    {
        QVERIFY(programDir.isValid());
        desktopPalette = QApplication::palette();
        // A blinking caret would make two pictures of one window differ.
        QApplication::setCursorFlashTime(0);
    }

    void cleanup()
    {
        // The window goes first, so the palette change does not reach it and the settings file is
        // removed last. The next test then starts without settings.
        calc.reset();
        QApplication::setPalette(desktopPalette);
        QFile::remove(Ini());
    }

    // A window that is never activated (no window manager, or one that does not focus new
    // windows) shows what the file holds and closes without replacing it with defaults.
    void settingsHeldFromTheFirstPaint_data()
    {
        QTest::addColumn<QByteArray>("file");
        // All ten locations are present, with a leading blank and an exponent in one of them.
        // Closing must leave this file the same byte for byte, including the way its numbers are
        // written.
        QTest::newRow("every key there")
            << QByteArray("[Calculator Memory]\r\nMemory Loc. 0=0\r\nMemory Loc. 1=0\r\n"
                          "Memory Loc. 2= 1.23450000000000E+0003\r\nMemory Loc. 3=777\r\n"
                          "Memory Loc. 4=0\r\nMemory Loc. 5=0\r\nMemory Loc. 6=0\r\n"
                          "Memory Loc. 7=0\r\nMemory Loc. 8=0\r\nMemory Loc. 9=12.5\r\n"
                          "[Hints]\r\nHintOn=0\r\n[Currency Factors]\r\nBritish Pound=0.625\r\n");
        QTest::newRow("one location")
            << QByteArray("[Calculator Memory]\r\nMemory Loc. 3=777\r\n[Hints]\r\nHintOn=0\r\n");
    }
    void settingsHeldFromTheFirstPaint()
    {
        QFETCH(QByteArray, file);
        WriteFile(Ini(), file);
        calc = std::make_unique<Tcalculator1>(programDir.path().toStdString());
        // Checked before the window is shown: the constructor itself has read the file.
        QCOMPARE(calc->MemoryLocations()[3], std::string("777"));
        QVERIFY(!calc->HintsOn());

        calc->setAttribute(Qt::WA_ShowWithoutActivating);
        calc->show();
        // Waits for exposure and not for activation, because this window is meant never to become
        // active.
        QVERIFY(QTest::qWaitForWindowExposed(calc.get()));
        const QImage shot = calc->grab().toImage();
        // A point just inside the button's corner, translated to the window's coordinates, where
        // the grab shows its face and not its caption.
        const QPoint face = calc->HintButton->mapTo(calc.get(), QPoint(4, 4));
        QCOMPARE(QColor(shot.pixel(face)), QColor(128, 128, 128));
        QVERIFY(calc->HintButton->font().strikeOut());

        // Closing is what writes the settings, so the file is read only afterwards.
        QVERIFY(calc->close());
        const QByteArray after = ReadFile(Ini());
        // Tells the two rows apart: only the complete file names location 9.
        if (file.contains("Memory Loc. 9")) {
            QCOMPARE(after, file);
        } else {
            // The other nine locations are written as the program holds them: "0".
            QVERIFY(after.contains("Memory Loc. 3=777\r\n"));
            QVERIFY(after.contains("[Hints]\r\nHintOn=0\r\n"));
            // Nine locations at 0 and HintOn=0 make ten. Location 3 ends in 777 and does not
            // count.
            QCOMPARE(after.count("=0\r\n"), 10);
        }
    }

    void tapeTwiceGivesBackTheFirstWindow()
    {
        calc = std::make_unique<Tcalculator1>(programDir.path().toStdString());
        calc->show();
        QVERIFY(QTest::qWaitForWindowExposed(calc.get()));
        calc->AppendTapeLine("2");
        // Runs the event loop briefly, so the new tape line is painted before the reference
        // picture is taken.
        QTest::qWait(20);
        const QImage before = calc->grab().toImage();
        calc->ButtonTape->click();
        // The first click hides the tape and narrows the window; the second must restore the full
        // size and the same picture.
        QCOMPARE(calc->width(), 184);
        calc->ButtonTape->click();
        QCOMPARE(calc->size(), QSize(395, 453));
        QTest::qWait(20);
        // Every pixel as before: no strip the panel leaves unpainted.
        QCOMPARE(calc->grab().toImage(), before);
    }

    // Minimise only, as far as the window manager listens; never maximised or full screen.
    void titleBarAndFixedSize()
    {
        calc = std::make_unique<Tcalculator1>(programDir.path().toStdString());
        calc->show();
        QVERIFY(QTest::qWaitForWindowExposed(calc.get()));
        // Read from the native window's handle, which holds the flags as they were passed to the
        // platform.
        const Qt::WindowFlags flags = calc->windowHandle()->flags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags
            & (Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                | Qt::WindowCloseButtonHint)));
        for (Qt::WindowState big : { Qt::WindowMaximized, Qt::WindowFullScreen }) {
            calc->setWindowState(big);
            // The window manager may answer later, so the return to the normal state is waited
            // for. The size is checked after that, when the window has settled.
            QTRY_COMPARE(calc->windowState(), Qt::WindowNoState);
            QCOMPARE(calc->size(), QSize(395, 453));
        }
    }

    void colouredByTheLayoutUnderADarkPalette_data()
    {
        QTest::addColumn<Grabber>("grab");
        QTest::newRow("calculator window") << Grabber([](Tcalculator1 &c) {
            // The same window is grabbed twice by this row, before and after the palette change. A
            // line appended each time would make the pictures differ for a reason other than
            // colour.
            if (c.TapeBox->LineCount() == 0)
                c.AppendTapeLine("2 + 3 = 5");
            QTest::qWait(20);
            return c.grab().toImage();
        });
        for (const FinancialDialogRow &row : FinancialDialogs())
            QTest::newRow(row.FormName().data()) << Dialog(row);
        QTest::newRow("help window") << Shown<THelpForm>([](Tcalculator1 &c) {
            auto help = std::make_unique<THelpForm>(&c);
            // The topic is loaded before Shown shows the window, so the picture includes text and
            // not just an empty frame.
            help->LoadTopic("", "Tape");
            return help;
        });
        QTest::newRow("About box")
            << Shown<TAboutCal>([](Tcalculator1 &c) { return std::make_unique<TAboutCal>(&c); });
        QTest::newRow("print dialog") << Shown<TPrintTapeDialog>([](Tcalculator1 &c) {
            return std::make_unique<TPrintTapeDialog>(PrintTapeChoice(), &c);
        });
        QTest::newRow("error box") << Grabber([](Tcalculator1 &c) {
            // The call blocks while the box is up, so the picture has to come from GrabModal's
            // timer.
            return GrabModal([&] { ShowStandardError(&c, "Unable to insert a line"); });
        });
    }
    void colouredByTheLayoutUnderADarkPalette()
    {
        QFETCH(Grabber, grab);
        calc = std::make_unique<Tcalculator1>(programDir.path().toStdString());
        calc->show();
        QVERIFY(QTest::qWaitForWindowExposed(calc.get()));
        // The reference, taken under the palette the run started with. Both later pictures must
        // equal it pixel for pixel.
        const QImage light = grab(*calc);
        QVERIFY(!light.isNull());

        // The theme turns dark while the program runs, and is dark at the next start.
        QApplication::setPalette(DarkPalette());
        QCOMPARE(grab(*calc), light);
        // The second case: this window is constructed when the palette is already dark, so colours
        // picked at construction are tested, not just the reaction to a change.
        calc = std::make_unique<Tcalculator1>(programDir.path().toStdString());
        calc->show();
        QVERIFY(QTest::qWaitForWindowExposed(calc.get()));
        QCOMPARE(grab(*calc), light);
    }

    void tapeIsPaperAndGroupsAreFramed()
    {
        // Set before the window is built, so white paper and black text can only come from the
        // window's own colours.
        QApplication::setPalette(DarkPalette());
        calc = std::make_unique<Tcalculator1>(programDir.path().toStdString());
        calc->show();
        QVERIFY(QTest::qWaitForWindowExposed(calc.get()));
        calc->AppendTapeLine("2 + 3 = 5");
        QTest::qWait(20);
        const QImage shot = calc->grab().toImage();

        // The viewport is the paper without the tape's frame and scroll bar; its rectangle is
        // mapped to window coordinates to match the picture.
        QWidget *paper = calc->TapeBox->viewport();
        const QRect tape(paper->mapTo(calc.get(), QPoint(0, 0)), paper->size());
        // Subtracting (-5, 5) moves 5 to the right and 5 up: from (10, 200) to (15, 195). That is
        // just inside the lower left corner, below the single line of text.
        QCOMPARE(QColor(shot.pixel(tape.bottomLeft() - QPoint(-5, 5))), QColor(Qt::white));
        // Counts dark pixels in an area of 80 by 20 at the top left, where the line is printed.
        // Smoothed letters have grey edges, so a gray value below 60 is enough and more than 20
        // such pixels are asked for.
        int black = 0;
        for (int y = tape.top(); y < tape.top() + 20; ++y) {
            for (int x = tape.left(); x < tape.left() + 80; ++x)
                black += qGray(shot.pixel(x, y)) < 60;
        }
        QVERIFY2(black > 20, "no black text on the tape");

        for (GroupBox *box : { calc->FinancialGroupBox, calc->TrigGroupBox }) {
            // Half way down the left edge, away from the caption and the corners.
            const QPoint left = box->mapTo(calc.get(), QPoint(0, box->height() / 2));
            const QRgb panel = QColor(128, 128, 128).rgb();
            // The frame's line may lie in the first or the second column, so the stronger contrast
            // of the two against the panel's grey counts.
            const int edge = std::max(Contrast(shot.pixel(left), panel),
                Contrast(shot.pixel(left + QPoint(1, 0)), panel));
            QVERIFY2(edge >= 60, qPrintable(box->objectName() + " has no visible frame"));
        }
    }
};

QTEST_MAIN(tst_WindowLook)
#include "tst_WindowLook.moc"
