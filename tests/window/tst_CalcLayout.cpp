// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window's frame, controls, key looks and raising.
#include "CalcTestWindow.h"
#include "core/KeyMap.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QToolTip>

// Checks the calculator window as it stands after opening: frame, position and caption of its
// controls, colours and fonts of its keys, and its return from being minimized. Much of it is
// table driven, with a _data slot listing the expected values and the slot of the same name
// looking the control up by object name. Other tests gather all buttons from the widget tree and
// compare them with each other or with the rows of Keys(). Those collect every mismatch first and
// fail once at the end, so a single run names all the offenders.
class TstCalcLayout : public CalcWindowTest
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void windowFrame()
    {
        TestCalc &w = Start();
        QCOMPARE(w.windowTitle(), QString("Quantora"));
        QCOMPARE(w.size(), QSize(395, 453));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        // The tooltip palette belongs to the application and not to this window, hence the static
        // call.
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 0));
    }

    // Geometry is relative to the parent named in the row, so moving a panel changes the panel's
    // row and leaves those of its children alone.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        // The name serves both as the row's tag in the test output and as the object name to look
        // up.
        auto row = [](const char *name, const char *parent, QRect r, const QString &caption,
                       const QString &hint) {
            QTest::newRow(name) << name << parent << r << caption << hint;
        };
        // The panel is 2 pixels wider and taller than the 395 x 453 window, so its right and
        // bottom edges are cut off.
        row("Panel1", "calculator1", { 0, 0, 397, 455 }, "", "");
        row("display", "Panel1", { 6, 8, 169, 21 }, "", "");
        row("ButtonTape", "Panel1", { 4, 32, 40, 20 }, "Tape", "Show/Hide the tape.");
        row("HintButton", "Panel1", { 48, 32, 40, 20 }, "Hint", "Turn hints on/off.");
        row("ButtonClear", "Panel1", { 92, 32, 40, 20 }, "CE/C", "Clear entry/ Clear");
        row("ButtonOff", "Panel1", { 136, 32, 40, 20 }, "Off", "Turns calculator off.");
        row("Panel2", "Panel1", { 4, 56, 173, 367 }, "", "");
        row("FinancialGroupBox", "Panel2", { 2, 1, 169, 108 }, " Financial ", "");
        row("ButtonDividend", "FinancialGroupBox", { 6, 13, 77, 21 }, "Dividend",
            "Dividend calculation dialog");
        row("ProfitButton", "FinancialGroupBox", { 6, 83, 76, 21 }, "Profit/Loss",
            "Profit/loss dialog");
        // The ampersand is part of the text a button returns, so the expected caption contains it;
        // it marks F as the Alt letter.
        row("CashFlowButton", "FinancialGroupBox", { 88, 83, 77, 21 }, "Cash &Flow",
            "Cash flow dialog");
        row("FinancialButton", "FinancialGroupBox", { 88, 59, 77, 21 }, "Financial",
            "Financial calculation dialog");
        row("TrigGroupBox", "Panel2", { 2, 110, 169, 65 }, " Trig/Hyperbolic functions ", "");
        row("ButtonTrigType", "TrigGroupBox", { 5, 16, 34, 45 }, "Trig",
            "Switches between Trigonometry and Hyperbolic functions.");
        row("ButtonArcTan", "TrigGroupBox", { 125, 16, 40, 21 }, "aTan",
            "Calculates arcTangent or hyperbolic arcTangent.");
        row("ButtonSin", "TrigGroupBox", { 41, 40, 40, 21 }, "Sin",
            "Calculates Sine or hyperbolic Sine");
        row("ButtonHypot", "Panel2", { 4, 179, 40, 21 }, "&Hypot",
            "Hypoteneuse of rt. triangle given two legs.");
        row("ButtonPi", "Panel2", { 4, 202, 40, 21 }, QString(QChar(0x03C0)), "Pi");
        // The ampersand stands before the exclamation mark, which makes that character the
        // mnemonic and not the n.
        row("ButtonFactorial", "Panel2", { 46, 202, 40, 21 }, "n &!", "Factoial");
        row("ButtonAbs", "Panel2", { 130, 202, 40, 21 }, "|x|", "Absolute value.");
        row("ButtonSquare", "Panel2", { 88, 225, 40, 21 }, QString("x") + QChar(0xB2),
            "Calculate square.");
        row("ButtonSquareRoot", "Panel2", { 130, 225, 40, 21 }, QString(QChar(0x221A)),
            "Square root.");
        row("ButtonStore", "Panel2", { 4, 248, 40, 21 }, "&Sto", "Store value at memory location.");
        row("ButtonPercent", "Panel2", { 130, 248, 40, 21 }, "%", "Convert to percentage.");
        // This key belongs to Panel2 although it appears in the digit block: its offset plus the
        // panel's (4, 56) puts it at (92, 396), between BDot and ButtonPlus.
        row("ButtonPlusMinus", "Panel2", { 88, 340, 40, 21 }, "+/-", "");
        row("B7", "Panel1", { 8, 327, 40, 21 }, "7", "");
        row("B3", "Panel1", { 92, 373, 40, 21 }, "3", "");
        row("BDot", "Panel1", { 50, 396, 40, 21 }, ".", "");
        row("ButtonDivide", "Panel1", { 134, 327, 40, 21 }, QString(QChar(0xF7)), "");
        row("ButtonMultiply", "Panel1", { 134, 350, 40, 21 }, "X", "");
        row("ButtonPlus", "Panel1", { 134, 396, 40, 21 }, "+", "");
        // The two Help buttons share one rectangle, and only the second carries a hint.
        row("SpeedButton1", "Panel1", { 5, 428, 53, 19 }, "Help", "");
        row("SpeedButton2", "Panel1", { 5, 428, 53, 19 }, "Help", "Enable help function.");
        row("ClearMemoryButt", "Panel1", { 66, 428, 51, 20 }, "Clr Mem",
            "Clear all memory locations.");
        row("ButtonEnter", "Panel1", { 126, 428, 50, 20 }, "=", "Perform the calculation.");
        row("AboutButton", "Panel1", { 186, 430, 19, 17 }, "", "Show \"About\" screen.");
        row("Tape", "Panel1", { 180, 8, 209, 413 }, "", "");
        row("ButtonClearTape", "Panel1", { 214, 428, 51, 20 }, "CT", "Clear the tape.");
        row("ButtonPrint", "Panel1", { 276, 428, 51, 20 }, "Pr&int", "Print the tape.");
        row("ButtonCopy", "Panel1", { 337, 428, 51, 20 }, "Cop&y",
            "Copy tape to clipboard and file.");
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        TestCalc &w = Start();
        auto *control = w.findChild<QWidget *>(name);
        // QVERIFY returns from the slot on failure, so a missing control is reported here and not
        // dereferenced below.
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->toolTip(), hint);
        // Captions are compared for buttons and group boxes only. For the panels, the display and
        // the tape the empty caption in the table is not looked at.
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(button->text(), caption);
        else if (auto *box = qobject_cast<QGroupBox *>(control))
            QCOMPARE(box->title(), caption);
    }

    // The window's buttons and the key table's controls are the same set: a key row whose
    // control the layout lacks, or a button of the layout without a key row, is named.
    void everyKeyHasItsRow()
    {
        TestCalc &w = Start();
        QStringList buttons, rows, noControl, noRow;
        // Asking for the base class QAbstractButton collects every kind of button, nested ones
        // included, so any new button needs a key row to pass.
        for (QAbstractButton *button : w.findChildren<QAbstractButton *>())
            buttons << button->objectName();
        // A row with an empty control name has no button in the window and is left out of the
        // comparison. The name is built from pointer and length, so it does not depend on a
        // terminating zero.
        for (const KeyRow &row : Keys()) {
            if (!row.control.empty())
                rows << QString::fromLatin1(row.control.data(), qsizetype(row.control.size()));
        }
        for (const QString &row : rows) {
            if (!buttons.contains(row))
                noControl << row;
        }
        // The second direction is needed because the first loop finds only rows without a button,
        // not buttons without a row.
        for (const QString &button : buttons) {
            if (!rows.contains(button))
                noRow << button;
        }
        QVERIFY2(
            noControl.isEmpty(), qPrintable("keys without a control: " + noControl.join(", ")));
        QVERIFY2(noRow.isEmpty(), qPrintable("controls without a key row: " + noRow.join(", ")));
    }

    // No two keys share a pixel, and each lies inside the group or panel holding it; the two
    // Help bulbs are one key's two faces and lie on top of each other.
    void keysDoNotOverlap()
    {
        TestCalc &w = Start();
        const QList<QAbstractButton *> keys = w.findChildren<QAbstractButton *>();
        // Overlap is judged in window coordinates, because two keys with different parents may
        // have similar local positions and still lie far apart.
        auto place = [&](QWidget *key) { return QRect(key->mapTo(&w, QPoint(0, 0)), key->size()); };
        QStringList faults;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // A key's geometry is given in its parent's coordinates, so the parent's area starts
            // at (0, 0). CashFlowButton at (88, 83) with size 77 x 21 ends at 165 and 104, inside
            // its 169 x 108 group box.
            const QRect inParent(QPoint(0, 0), keys[i]->parentWidget()->size());
            if (!inParent.contains(keys[i]->geometry()))
                faults << keys[i]->objectName() + " sticks out of "
                        + keys[i]->parentWidget()->objectName();
            // Starting at i + 1 checks each pair once and never compares a key with itself.
            for (qsizetype j = i + 1; j < keys.size(); ++j) {
                const QStringList pair { keys[i]->objectName(), keys[j]->objectName() };
                if (pair.contains("SpeedButton1") && pair.contains("SpeedButton2"))
                    continue;
                // Neighbours can be close: ButtonPlusMinus covers x from 92 to 131 in the window
                // and ButtonPlus begins at 134, which leaves two free columns.
                if (place(keys[i]).intersects(place(keys[j])))
                    faults << pair.join(" overlaps ");
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // A caption with a symbol outside plain ASCII (x², √, π, ÷) is spoken by the name in its key
    // row, never spelled out by the screen reader.
    void symbolCaptionsHaveSpokenNames()
    {
        TestCalc &w = Start();
        QStringList unnamed;
        for (const KeyRow &row : Keys()) {
            const QString control =
                QString::fromLatin1(row.control.data(), qsizetype(row.control.size()));
            auto *key = control.isEmpty() ? nullptr : w.findChild<QAbstractButton *>(control);
            // Rows without a control, or whose control is not found, are passed over here;
            // everyKeyHasItsRow() reports the latter.
            if (!key)
                continue;
            const QString caption = key->text();
            // 0x7E is the last printable ASCII character. The bars in "|x|" are 0x7C and count as
            // plain, while the ² in x² is 0xB2 and makes the caption a symbol.
            const bool symbol = std::any_of(
                caption.begin(), caption.end(), [](QChar c) { return c.unicode() > 0x7E; });
            if (symbol && row.spoken.empty())
                unnamed << control + " (" + caption + ")";
        }
        QVERIFY2(unnamed.isEmpty(),
            qPrintable("symbol keys without a spoken name: " + unnamed.join(", ")));
    }

    // Each row gives the face colour, the caption colour and the font height in pixels. Bold is
    // expected of every key listed, so it has no column.
    void keyLooks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("caption");
        QTest::addColumn<int>("pixelSize");
        const QColor black(0, 0, 0), white(255, 255, 255), silver(192, 192, 192);
        QTest::newRow("digit") << "B5" << white << black << 16;
        QTest::newRow("sign key like a digit") << "ButtonPlusMinus" << white << black << 16;
        QTest::newRow("divide") << "ButtonDivide" << black << white << 19;
        QTest::newRow("equals") << "ButtonEnter" << black << white << 19;
        QTest::newRow("clear memory") << "ClearMemoryButt" << black << white << 11;
        // The key is read straight after Start(), so this is its look in the state the window
        // opens in.
        QTest::newRow("hint on") << "HintButton" << black << white << 11;
        QTest::newRow("function key") << "ButtonLog" << silver << black << 11;
        QTest::newRow("x^y") << "ButtonXtoY" << silver << black << 13;
        QTest::newRow("dialog key") << "ButtonLoan" << silver << black << 11;
    }

    void keyLooks()
    {
        QFETCH(QString, name);
        QFETCH(QColor, face);
        QFETCH(QColor, caption);
        QFETCH(int, pixelSize);
        TestCalc &w = Start();
        ACGButton *key = Key(w, name.toLatin1());
        QVERIFY(key);
        QCOMPARE(key->FaceColor(), face);
        QCOMPARE(key->CaptionColor(), caption);
        // pixelSize() returns -1 for a font set in points, so this also requires the size to have
        // been set in pixels.
        QCOMPARE(key->font().pixelSize(), pixelSize);
        QVERIFY(key->font().bold());
    }

    void displayIsReadButNeverTakesFocusOrClicks()
    {
        TestCalc &w = Start();
        QCOMPARE(w.display->focusPolicy(), Qt::NoFocus);
        // Enabled and read-only together: a disabled field would usually be drawn greyed out, and
        // an editable one would accept text directly.
        QVERIFY(w.display->isEnabled());
        QVERIFY(w.display->isReadOnly());
        // With this attribute mouse events pass through the display to the widget beneath it, so a
        // click cannot place a cursor or select text.
        QVERIFY(w.display->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Clicking Help or About must leave the focus where it was, so that Enter and Space still
        // go to the same key.
        QCOMPARE(w.SpeedButton2->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.AboutButton->focusPolicy(), Qt::NoFocus);
    }

    void raiseRestoresAMinimizedWindow()
    {
        TestCalc &w = Start();
        w.showMinimized();
        // The window system may apply the change late, so the state is polled. The minimized state
        // has to be seen first, or the last check could pass without RaiseWindow() having done
        // anything.
        QTRY_VERIFY(w.isMinimized());
        w.RaiseWindow();
        QTRY_VERIFY(!w.isMinimized());
    }
};

QTEST_MAIN(TstCalcLayout)
#include "tst_CalcLayout.moc"
