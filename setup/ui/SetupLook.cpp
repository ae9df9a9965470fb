// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupLook.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <exception>

namespace {

QFont MakeFont(const QStringList &families, QFont::StyleHint hint, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The copy and group dialogs stay on top of the installer's other windows, and a window
// manager stacks a box with the window it belongs to: a box of the installation dialog would
// wait for its answer under the copy dialog, where nobody sees it. So a box belongs to the
// always-on-top dialog that is up, and stays on top itself.
QWidget *BoxOwner(QWidget *parent)
{
    if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return parent;
    // Only the installer's own dialogs: a tool-tip window stays on top too, and is short-lived.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
            && qobject_cast<QDialog *>(window) && !qobject_cast<QMessageBox *>(window))
            return window;
    }
    return parent;
}

void KeepAbove(QMessageBox &box) { box.setWindowFlag(Qt::WindowStaysOnTopHint); }

// A message box wraps its text at spaces only, and grows to the screen's width for a word it
// cannot break, running off the screen with its frame. A long path is one such word: it gets
// invisible break points after each slash and at least every 32 characters, so the box keeps
// its usual width and the path wraps inside it.
QString Breakable(const QString &text)
{
    constexpr int kLongWord = 32;
    const QChar breakPoint(0x200B);
    QString out;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const QStringView word = QStringView(text).mid(start, end - start);
        if (word.size() <= kLongWord) {
            out += word;
        } else {
            int run = 0;
            for (const QChar c : word) {
                if (run == kLongWord) {
                    out += breakPoint;
                    run = 0;
                }
                out += c;
                ++run;
                if (c == '/') {
                    out += breakPoint;
                    run = 0;
                }
            }
        }
        while (end < text.size() && text[end].isSpace())
            out += text[end++];
        start = end;
    }
    return out;
}

} // namespace

QFont SetupSansFont(int pixelSize, bool bold)
{
    return MakeFont({ "Liberation Sans", "DejaVu Sans" }, QFont::SansSerif, pixelSize, bold);
}

QFont SetupSerifFont(int pixelSize, bool bold)
{
    return MakeFont({ "Liberation Serif", "DejaVu Serif" }, QFont::Serif, pixelSize, bold);
}

void SetBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

void ShowErrorBox(QWidget *parent, const QString &text)
{
    QMessageBox box(
        QMessageBox::Critical, "Error", Breakable(text), QMessageBox::Ok, BoxOwner(parent));
    box.setObjectName("ErrorBox");
    KeepAbove(box);
    box.exec();
}

bool AskConfirm(QWidget *parent, const QString &text)
{
    QMessageBox box(
        QMessageBox::Question, "Confirm", Breakable(text), QMessageBox::NoButton, BoxOwner(parent));
    box.setObjectName("ConfirmBox");
    KeepAbove(box);
    QPushButton *yes = box.addButton("&Yes", QMessageBox::YesRole);
    box.addButton("&No", QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

void ShowInformationBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, "Information", Breakable(text), QMessageBox::Ok,
        BoxOwner(parent));
    box.setObjectName("InformationBox");
    KeepAbove(box);
    box.exec();
}

void CenterOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2,
        area.y() + (area.height() - window->height()) / 2);
}

void RunHandler(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowErrorBox(parent, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorBox(parent, "Unexpected error.");
    }
}

void QuitInstaller(QWidget *background)
{
    if (background) {
        for (QDialog *dialog : background->findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
            dialog->hide();
    }
    QApplication::quit();
}
