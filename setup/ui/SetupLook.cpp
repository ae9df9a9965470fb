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
    QMessageBox box(QMessageBox::Critical, "Error", text, QMessageBox::Ok, parent);
    box.setObjectName("ErrorBox");
    box.exec();
}

bool AskConfirm(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, "Confirm", text, QMessageBox::NoButton, parent);
    box.setObjectName("ConfirmBox");
    QPushButton *yes = box.addButton("&Yes", QMessageBox::YesRole);
    box.addButton("&No", QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

void ShowInformationBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, "Information", text, QMessageBox::Ok, parent);
    box.setObjectName("InformationBox");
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
