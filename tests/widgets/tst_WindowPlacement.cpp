// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WindowPlacement.h"

#include <QtTest>

// Checks that CentredClientPosition() places a window's client area so that the window including
// its frame is centred in the given area. The expected point is compared exactly, and then the
// outer rectangle is rebuilt from the answer and its centre compared with the area's.
class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void framedWindowCentred_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("expected");
        // Halves are rounded down: (1024 - 395) / 2 gives 314 and (768 - 453) / 2 gives 157.
        QTest::newRow("no frame") << QRect(0, 0, 1024, 768) << QSize(395, 453) << QMargins()
                                  << QPoint(314, 157);
        // The title bar above the client area pushes the client down by half its height.
        QTest::newRow("title bar") << QRect(0, 0, 1024, 768) << QSize(395, 453)
                                   << QMargins(1, 20, 1, 1) << QPoint(314, 167);
        // The outer height is 219 + 24 + 4 = 247, and the area's own top of 30 is added.
        QTest::newRow("work area below a panel")
            << QRect(0, 30, 1024, 738) << QSize(352, 219) << QMargins(4, 24, 4, 4)
            << QPoint(336, 30 + (738 - 247) / 2 + 24);
    }
    void framedWindowCentred()
    {
        QFETCH(QRect, area);
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, expected);
        const QPoint at = CentredClientPosition(area, client, frame);
        QCOMPARE(at, expected);
        // The frame's centre is the area's, to the pixel.
        const QRect outer(at - QPoint(frame.left(), frame.top()), client.grownBy(frame));
        QVERIFY(std::abs(outer.center().x() - area.center().x()) <= 1);
        QVERIFY(std::abs(outer.center().y() - area.center().y()) <= 1);
    }
};

QTEST_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
