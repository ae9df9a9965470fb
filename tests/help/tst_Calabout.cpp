// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/Calabout.h"

#include "help/Pictures.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <clocale>

namespace {

// Checks the about dialog and the drawn pictures with real widgets and rendered pixels. The window
// tests build a fresh TAboutCal, find its children by object name and compare geometry, text,
// fonts and colours with fixed values. One test runs the dialog modally and closes it from a
// timer, because exec() blocks until then. The picture tests mostly count pixels that satisfy a
// colour predicate, so small drawing changes pass, while the shipped PNG must equal the drawn icon
// exactly. The tests share no state and do not depend on their order.
int CountPixels(const QPixmap &pixmap, bool (*match)(QColor))
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// Uses thresholds rather than one exact colour, so shaded parts of a yellow area still count. For
// example (255, 220, 60) passes, white fails on its blue value and pure red on its green.
bool Yellowish(QColor c)
{
    return c.alpha() > 200 && c.red() > 200 && c.green() > 170 && c.blue() < 120;
}

bool Opaque(QColor c) { return c.alpha() > 200; }

} // namespace

class TestCalabout : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void labels_data();
    void labels();
    void looks();
    void everyWayOfClosingIsOk_data();
    void everyWayOfClosingIsOk();
    void pictures();
    void shippedIconMatchesTheDrawing();
};

// The object names are part of what is tested: findChild returns null for a renamed child, and
// QVERIFY then leaves the test before the pointer is used.
void TestCalabout::window()
{
    TAboutCal about(nullptr);
    QCOMPARE(about.windowTitle(), QString("About Quantora"));
    QCOMPARE(about.size(), QSize(320, 262));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    auto *panel = about.findChild<QFrame *>("Panel1");
    QVERIFY(panel);
    // The panel is one pixel wider than the 320 pixel window. It ends at y = 225, which leaves the
    // OK button its own strip from 230 to 257 within the height of 262.
    QCOMPARE(panel->geometry(), QRect(0, 0, 321, 225));
    auto *icon = about.findChild<QLabel *>("ProgramIcon");
    QVERIFY(icon);
    QCOMPARE(icon->parentWidget(), panel);
    QCOMPARE(icon->geometry(), QRect(12, 4, 101, 73));
    QVERIFY(icon->hasScaledContents());
    // The label holds the picture at full size and scales it when painting, so this differs from
    // the geometry above.
    QCOMPARE(icon->pixmap().size(), QSize(240, 180));
    auto *ok = about.findChild<QPushButton *>("OKButton");
    QVERIFY(ok);
    QCOMPARE(ok->geometry(), QRect(125, 230, 77, 27));
    QCOMPARE(ok->text(), QString("OK"));
    QVERIFY(ok->font().bold());
    QCOMPARE(ok->font().pixelSize(), 11);
}

void TestCalabout::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text"); // empty: the implementer's text, only non-empty

    QTest::newRow("ProductName") << "ProductName" << QRect(124, 16, 153, 37) << "Quantora";
    // The leading blank belongs to the expected text, because labels() compares it untrimmed.
    QTest::newRow("Version") << "Version" << QRect(166, 52, 69, 13) << " Version 3.0";
    QTest::newRow("notice") << "NoticeLabel" << QRect(8, 80, 219, 13) << "";
    QTest::newRow("Label1") << "Label1" << QRect(8, 102, 303, 16) << "";
    QTest::newRow("Label2") << "Label2" << QRect(8, 118, 305, 16) << "";
    QTest::newRow("Label3") << "Label3" << QRect(10, 134, 303, 16) << "";
    QTest::newRow("Comments") << "Comments" << QRect(8, 158, 307, 29)
                              << "The Financial/Scientific Calculator featuring integrated help "
                                 "and scrolling tape.";
}

void TestCalabout::labels()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    TAboutCal about(nullptr);
    auto *label = about.findChild<QLabel *>(name);
    QVERIFY(label);
    // Geometry is relative to the parent, so the table's rectangles hold only for labels placed
    // directly on the panel.
    QCOMPARE(label->parentWidget()->objectName(), QString("Panel1"));
    QCOMPARE(label->geometry(), geometry);
    if (text.isEmpty())
        QVERIFY(!label->text().trimmed().isEmpty());
    else
        QCOMPARE(label->text(), text);
    // Every text must fit its label: a clipped line would look unfinished.
    if (!label->wordWrap()) {
        // Measures with the label's own font, since the sizes differ between labels. Wrapping text
        // is left out here because its total advance may exceed the width; looks() measures the
        // Comments label instead.
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= geometry.width(),
            qPrintable(label->text()));
    }
}

void TestCalabout::looks()
{
    TAboutCal about(nullptr);
    auto *product = about.findChild<QLabel *>("ProductName");
    QCOMPARE(product->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(product->font().bold());
    QCOMPARE(product->font().pixelSize(), 32);
    QVERIFY(product->alignment() & Qt::AlignHCenter);
    auto *comments = about.findChild<QLabel *>("Comments");
    QCOMPARE(comments->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(comments->wordWrap());
    QVERIFY(comments->alignment() & Qt::AlignHCenter);
    // Wrapped onto two lines that fit the label's height.
    const QRect needed = QFontMetrics(comments->font())
                             .boundingRect(QRect(0, 0, comments->width(), 1000),
                                 Qt::TextWordWrap | Qt::AlignHCenter, comments->text());
    QVERIFY(needed.height() <= comments->height());
    QVERIFY(needed.height() > QFontMetrics(comments->font()).height());
}

void TestCalabout::everyWayOfClosingIsOk_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("OK button") << 0;
    QTest::newRow("title bar close") << 1;
    QTest::newRow("Escape") << 2;
}

// QDialog by itself rejects on Escape and on close, so the last two rows pass only if the dialog
// turns both into Accepted.
void TestCalabout::everyWayOfClosingIsOk()
{
    QFETCH(int, way);
    QWidget owner;
    owner.show();
    TAboutCal about(&owner);
    bool focusOnOk = false;
    // Must be scheduled before exec(), which blocks; the timer then fires inside the dialog's own
    // event loop. The focus is noted first, while the dialog is still open, and checked after
    // exec() because a QVERIFY in here would leave just the lambda.
    QTimer::singleShot(50, &about, [&] {
        auto *ok = about.findChild<QPushButton *>("OKButton");
        focusOnOk = about.focusWidget() == ok;
        if (way == 0)
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (way == 1)
            about.close();
        else
            QTest::keyClick(&about, Qt::Key_Escape);
    });
    // Ends a dialog that did not close. The result -1 differs from Accepted, so the comparison
    // fails instead of the test hanging. With the dialog as context, the timer is dropped once the
    // dialog is destroyed.
    QTimer::singleShot(5000, &about, [&] { about.done(-1); });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
    QVERIFY(focusOnOk);
}

void TestCalabout::pictures()
{
    const QPixmap glass = GlasswarePicture();
    QCOMPARE(glass.size(), QSize(240, 180));
    // Opaque and with colour in it, not an empty or single-colour picture.
    QCOMPARE(CountPixels(glass, Opaque), 240 * 180);
    QVERIFY(glass.toImage().pixelColor(120, 60) != glass.toImage().pixelColor(112, 140));

    const QPixmap unlit = BulbPicture(false);
    const QPixmap lit = BulbPicture(true);
    QCOMPARE(unlit.size(), QSize(16, 16));
    QCOMPARE(lit.size(), QSize(16, 16));
    QVERIFY(CountPixels(unlit, Opaque) > 30);
    // The same predicate must find nothing here and more than 20 pixels in the lit bulb, so the
    // two states cannot be mistaken for each other.
    QCOMPARE(CountPixels(unlit, Yellowish), 0);
    QVERIFY(CountPixels(lit, Yellowish) > 20);

    const QPixmap about = AboutButtonPicture();
    QCOMPARE(about.size(), QSize(16, 16));
    QVERIFY(CountPixels(about, Opaque) > 20);
    // Fewer than all 256 pixels are opaque, so some background must stay see-through.
    QVERIFY(CountPixels(about, Opaque) < 16 * 16);

    const QIcon icon = ProgramIcon();
    // QIcon::pixmap does not enlarge a stored pixmap, so size 48 fails if the icon's largest one
    // is smaller.
    for (int size : { 16, 32, 48 })
        QCOMPARE(icon.pixmap(size, size).size(), QSize(size, size));
}

void TestCalabout::shippedIconMatchesTheDrawing()
{
    // A file that cannot be loaded gives a null image of size 0 by 0, which the next comparison
    // reports.
    const QImage shipped(QStringLiteral(QUANTORA_FIXTURES "/../../data/quantora.png"));
    QCOMPARE(shipped.size(), QSize(48, 48));
    // Both sides are brought to one format first, because a loaded PNG and a drawn pixmap may
    // store the same pixels differently.
    QVERIFY2(shipped.convertToFormat(QImage::Format_ARGB32)
            == ProgramIconPixmap(48).toImage().convertToFormat(QImage::Format_ARGB32),
        "data/quantora.png is out of date: rebuild it with the quantora_icon_png target");
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestCalabout test;
    // qExec returns the number of failed tests, so the exit status is zero only when all pass.
    // Widgets and pixmaps need the QApplication to exist before this call.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Calabout.moc"
