// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window as the window tests drive it: its ways out replaced by recorders, a
// fresh program folder and working folder per test, and typing and clicking as a user does.
#pragma once

#include "support/ProgramFolder.h"
#include "widgets/ACGButton.h"
#include "window/Calc.h"
#include "window/TapeView.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

// Replaces the ways out of the window with recorders, so a test sees which help topic,
// dialog or About box the window asked for.
class TestCalc : public Tcalculator1
{
public:
    using Tcalculator1::Tcalculator1;

    QStringList topics;
    QList<FinancialDialog> dialogs;
    int aboutBoxes = 0;
    QByteArray keys;
    std::function<bool(PrintTapeChoice &)> printDialog;
    // Unset: the real confirmation box.
    std::optional<bool> clearMemoryAnswer;
    int clearMemoryQuestions = 0;
    char separator = '.';

    void FormKeyPress(char key) override
    {
        keys += key;
        Tcalculator1::FormKeyPress(key);
    }

protected:
    void ShowHelpWindow(const std::string &topic) override
    {
        topics << QString::fromStdString(topic);
    }
    void OpenDialog(FinancialDialog which) override { dialogs << which; }
    void ShowAboutBox() override { ++aboutBoxes; }
    bool RunPrintDialog(PrintTapeChoice &choice) override
    {
        return printDialog ? printDialog(choice) : Tcalculator1::RunPrintDialog(choice);
    }
    bool ConfirmClearMemory() override
    {
        ++clearMemoryQuestions;
        return clearMemoryAnswer ? *clearMemoryAnswer : Tcalculator1::ConfirmClearMemory();
    }
    char SystemDecimalChar() const override { return separator; }
};

// A window of the program other than the calculator, opened and closed modally: its closing
// is an activation of the calculator window.
inline void VisitOtherWindow(QWidget *owner)
{
    QDialog other(owner);
    QTimer::singleShot(50, &other, &QDialog::accept);
    other.exec();
    QTRY_VERIFY(owner->isActiveWindow());
    QTest::qWait(20);
}

inline ACGButton *Key(QWidget &w, const char *name) { return w.findChild<ACGButton *>(name); }

// Types characters as the keyboard does: to whichever control has the focus.
inline void Type(const QString &text)
{
    for (QChar c : text) {
        // After a message box the focus comes back with the next pass of the event loop.
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
}

inline void PressEnter()
{
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// A mouse click moves the focus to the key, as on the desktop; QAbstractButton::click does not.
inline void Click(QWidget *key)
{
    QVERIFY(key);
    QTest::mouseClick(key, Qt::LeftButton);
}

// The fixture every calculator window test shares: each test gets its own program folder
// (CUSTOM.INI, CALC.ELP) and its own current folder (CALCULAT.TXT).
class CalcWindowTest : public QObject
{
protected:
    std::unique_ptr<ProgramFolder> programDir;
    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<TestCalc> calc;

    void SetUp()
    {
        programDir = std::make_unique<ProgramFolder>();
        workDir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(workDir->path());
    }

    void TearDown() { calc.reset(); }

    QString Ini() const { return programDir->Ini(); }

    TestCalc &Start(bool waitActive = true, char separator = '.')
    {
        calc = std::make_unique<TestCalc>(programDir->Dir());
        calc->separator = separator;
        calc->show();
        calc->activateWindow();
        if (waitActive)
            [&] { QVERIFY(QTest::qWaitForWindowActive(calc.get())); }();
        return *calc;
    }

    void SelectTape(int from, int to)
    {
        QTextCursor cursor = calc->TapeBox->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        calc->TapeBox->setTextCursor(cursor);
    }
};
