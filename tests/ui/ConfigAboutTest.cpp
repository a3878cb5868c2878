/*
 * Checks the About box from the outside: its title, its picture along the edges, that mouse clicks
 * leave it open, and what result each way of closing it gives. Before each test init builds the
 * fake resources, then the dialog over them, and shows it; cleanup takes them down in the opposite
 * order.
 */
#include <QLabel>
#include <QtTest>

#include "config/qt/AboutDialog.h"
#include "tests/ui/FakeDialogResources.h"

class ConfigAboutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDialogResources> res;
    std::unique_ptr<AboutDialog> about;

private slots:
    void init() {
        res = std::make_unique<FakeDialogResources>();
        about = std::make_unique<AboutDialog>();
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    }
    void cleanup() {
        about.reset();
        res.reset();
    }

    void showsThePictureUnderItsCaption() {
        QCOMPARE(about->windowTitle(), QString("About .. ."));
        auto* picture = qobject_cast<QLabel*>(about->Picture());
        QVERIFY(picture);
        QCOMPARE(picture->pixmap().size(), QSize(350, 283));
        // The picture covers the whole client area: no strip of bare dialog below or
        // beside it.
        QCOMPARE(about->size(), QSize(350, 283));
        const QImage shown = about->grab().toImage();
        // The top and bottom rows and the right column must carry the picture's colour, so one
        // uncovered line of pixels fails.
        for (int x = 0; x < shown.width(); ++x) {
            QCOMPARE(shown.pixel(x, 0), qRgb(10, 20, 200));
            QCOMPARE(shown.pixel(x, shown.height() - 1), qRgb(10, 20, 200));
        }
        for (int y = 0; y < shown.height(); ++y)
            QCOMPARE(shown.pixel(shown.width() - 1, y), qRgb(10, 20, 200));
    }

    void clickingThePictureLeavesItOpen() {
        for (QPoint p : {QPoint(5, 5), QPoint(175, 140), QPoint(340, 270)})
            QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, p);
        // Lets queued events run, so that a close set off late by a click would show.
        QTest::qWait(20);
        QVERIFY(about->isVisible());
    }

    void closesWith_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("escape") << 0 << int(QDialog::Rejected);
        QTest::newRow("enter") << 1 << int(QDialog::Accepted);
        QTest::newRow("return") << 2 << int(QDialog::Accepted);
        QTest::newRow("close button") << 3 << int(QDialog::Rejected);
    }
    void closesWith() {
        QFETCH(int, how);
        QFETCH(int, result);
        // A value that no row expects, so the comparison below proves that this close set the
        // result.
        about->setResult(-1);
        switch (how) {
            case 0:
                QTest::keyClick(about.get(), Qt::Key_Escape);
                break;
            case 1:
                QTest::keyClick(about.get(), Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case 2:
                QTest::keyClick(about.get(), Qt::Key_Return);
                break;
            default:
                // What the caption's close button sends.
                about->close();
                break;
        }
        QVERIFY(!about->isVisible());
        QCOMPARE(about->result(), result);
    }
};

// Supplies main; the .moc include below it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(ConfigAboutTest)
#include "ConfigAboutTest.moc"
