#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QtTest>

#include "config/qt/ToggleButton.h"
#include "tests/ui/FakeDialogResources.h"

// Drives the button through its window, as the platform would, so mouse grabs and
// routing are the real ones.
class ToggleButtonTest : public QObject {
    Q_OBJECT

    static constexpr QRgb kBackground = qRgb(255, 0, 255);

    std::unique_ptr<FakeDialogResources> res;
    std::unique_ptr<QWidget> host;
    ToggleButton* button = nullptr;

    QWindow* Window() { return host->windowHandle(); }
    QPoint Inside() const { return button->geometry().topLeft() + QPoint(5, 5); }
    QRgb PixelAt(QPoint p) { return host->grab().toImage().pixel(p); }
    QRgb DrawnFace() { return PixelAt(button->geometry().topLeft() + QPoint(2, 2)); }

private slots:
    void init() {
        res = std::make_unique<FakeDialogResources>();
        host = std::make_unique<QWidget>();
        host->resize(200, 150);
        QPalette pal;
        pal.setColor(QPalette::Window, QColor(kBackground));
        host->setPalette(pal);
        host->setAutoFillBackground(true);
        button = new ToggleButton(host.get());
        button->setGeometry(40, 30, 30, 30);
        QVERIFY(button->LoadFaces(201, 202, 203, 204));
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    void cleanup() {
        host.reset();
        res.reset();
    }

    void loadFacesReleasesWhatItReplaces() {
        QCOMPARE(button->LoadedFaceCount(), 4);
        QVERIFY(button->LoadFaces(205, 0, 0, 0));
        QCOMPARE(button->LoadedFaceCount(), 1);
        QCOMPARE(button->FaceId(ToggleButton::kNormal), 205);
        QCOMPARE(button->FaceId(ToggleButton::kPressed), 0);
        QCOMPARE(button->FaceId(ToggleButton::kHover), 0);
        for (int i = 0; i < 500; ++i) button->LoadFaces(201 + i % 4, 210, 211, 212);
        QCOMPARE(button->LoadedFaceCount(), 4);
    }

    void loadFacesStopsAtFirstMissingFace() {
        // 999 does not exist: the faces after it stay empty even though they exist.
        QVERIFY(!button->LoadFaces(206, 999, 207, 208));
        QCOMPARE(button->FaceId(ToggleButton::kNormal), 206);
        QCOMPARE(button->LoadedFaceCount(), 1);
        QVERIFY(!button->LoadFaces(998, 207, 208, 209));
        QCOMPARE(button->LoadedFaceCount(), 0);
        // Nothing drawn: the background shows through.
        button->repaint();
        QCOMPARE(DrawnFace(), kBackground);
    }

    void facesAreDrawnAtNaturalSizeFromTopLeft() {
        // Faces are 20x20 on a 30x30 button: the rest of the button is not painted.
        QCOMPARE(DrawnFace(), FakeDialogResources::ColourFor(201));
        const QPoint origin = button->geometry().topLeft();
        QCOMPARE(PixelAt(origin + QPoint(19, 19)), FakeDialogResources::ColourFor(201));
        QCOMPARE(PixelAt(origin + QPoint(20, 5)), kBackground);
        QCOMPARE(PixelAt(origin + QPoint(5, 25)), kBackground);
        // A larger face is cut at the button's edge, not shrunk.
        res->AddBitmap(230, 60, 60, qRgb(1, 2, 3));
        QVERIFY(button->LoadFaces(230, 0, 0, 0));
        button->repaint();
        QCOMPARE(PixelAt(origin + QPoint(29, 29)), qRgb(1, 2, 3));
        QCOMPARE(PixelAt(origin + QPoint(30, 30)), kBackground);
    }

    void setVisualState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<int>("face");
        QTest::newRow("pressed") << 1 << 1 << true << true << 202;
        QTest::newRow("hover") << 2 << 2 << true << true << 203;
        // The highlight is left as it was (set by the hover before).
        QTest::newRow("disabled") << 3 << 3 << false << true << 204;
        QTest::newRow("other") << 7 << 0 << true << false << 201;
    }
    void setVisualState() {
        QFETCH(int, state);
        button->SetVisualState(2);
        button->SetVisualState(state);
        QFETCH(int, stored);
        QCOMPARE(button->VisualStateValue(), stored);
        QFETCH(bool, enabled);
        QFETCH(bool, highlighted);
        QFETCH(int, face);
        QCOMPARE(button->isEnabled(), enabled);
        QCOMPARE(button->Highlighted(), highlighted);
        button->repaint();
        QCOMPARE(DrawnFace(), FakeDialogResources::ColourFor(face));
    }

    void captionEmbossedOnlyWhenDisabled() {
        QVERIFY(button->LoadFaces(999, 0, 0, 0) == false);  // no face: caption alone
        button->setGeometry(10, 10, 120, 60);
        QFont f = button->font();
        f.setPixelSize(40);
        f.setBold(true);
        button->setFont(f);
        button->setText("WM");
        auto colours = [this] {
            QSet<QRgb> seen;
            const QImage img = host->grab(button->geometry()).toImage();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) seen.insert(img.pixel(x, y));
            return seen;
        };
        const QRgb light = button->palette().color(QPalette::Active, QPalette::Light).rgb();
        const QRgb dark = button->palette().color(QPalette::Active, QPalette::Dark).rgb();
        button->repaint();
        QSet<QRgb> normal = colours();
        QVERIFY(normal.contains(qRgb(0, 0, 0)));
        QVERIFY(!normal.contains(light));
        button->SetVisualState(3);
        button->repaint();
        QSet<QRgb> disabled = colours();
        QVERIFY(disabled.contains(light));
        QVERIFY(disabled.contains(dark));
        QVERIFY(!disabled.contains(qRgb(0, 0, 0)));
    }

    void hoverFollowsThePointerWithAGrab() {
        QTest::mouseMove(Window(), Inside());
        QTRY_COMPARE(button->VisualStateValue(), int(ToggleButton::kHover));
        QVERIFY(button->Hovering());
        QCOMPARE(QWidget::mouseGrabber(), button);
        QCOMPARE(DrawnFace(), FakeDialogResources::ColourFor(203));
        // Further moves over the button keep the hover.
        QTest::mouseMove(Window(), Inside() + QPoint(10, 10));
        QCOMPARE(button->VisualStateValue(), int(ToggleButton::kHover));
        // A jump far outside the window still reaches the button through the grab.
        QTest::mouseMove(Window(), QPoint(-300, -300));
        QTRY_COMPARE(button->VisualStateValue(), int(ToggleButton::kNormal));
        QVERIFY(!button->Hovering());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(DrawnFace(), FakeDialogResources::ColourFor(201));
    }

    void releaseInsideDeliversClickBeforeNormalFace() {
        int stateDuringClick = -1;
        QWidget* grabberDuringClick = button;
        // The handler flips the faces, as a switch does.
        connect(button, &QAbstractButton::clicked, this, [&] {
            stateDuringClick = button->VisualStateValue();
            grabberDuringClick = QWidget::mouseGrabber();
            button->LoadFaces(205, 206, 207, 208);
        });
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mouseMove(Window(), Inside());
        QTest::mousePress(Window(), Qt::LeftButton, {}, Inside());
        QCOMPARE(button->VisualStateValue(), int(ToggleButton::kPressed));
        QCOMPARE(DrawnFace(), FakeDialogResources::ColourFor(202));
        QTest::mouseMove(Window(), Inside() + QPoint(3, 3));
        QCOMPARE(button->VisualStateValue(), int(ToggleButton::kPressed));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, Inside() + QPoint(3, 3));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(stateDuringClick, int(ToggleButton::kPressed));
        // A pop-up opened by the click must be free to take the mouse.
        QCOMPARE(grabberDuringClick, nullptr);
        QCOMPARE(button->VisualStateValue(), int(ToggleButton::kNormal));
        QVERIFY(!button->Hovering());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // The normal face is the one the handler just loaded.
        QCOMPARE(DrawnFace(), FakeDialogResources::ColourFor(205));
        // The next move over it brings the hover back.
        QTest::mouseMove(Window(), Inside() + QPoint(1, 1));
        QTRY_COMPARE(button->VisualStateValue(), int(ToggleButton::kHover));
        QCOMPARE(DrawnFace(), FakeDialogResources::ColourFor(207));
    }

    void modalWindowTakesTheGrabFromAHover() {
        QTest::mouseMove(Window(), Inside());
        QTRY_COMPARE(QWidget::mouseGrabber(), button);
        // Opened without a click, as Enter on OK opens a validation message.
        QDialog box(host.get());
        box.setModal(true);
        box.show();
        QTRY_COMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(button->VisualStateValue(), int(ToggleButton::kNormal));
        QVERIFY(!button->Hovering());
    }

    void releaseOutsideDeliversNoClick() {
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mouseMove(Window(), Inside());
        QTest::mousePress(Window(), Qt::LeftButton, {}, Inside());
        // Held while dragged off: the pressed face stays.
        QTest::mouseMove(Window(), QPoint(150, 120));
        QCOMPARE(button->VisualStateValue(), int(ToggleButton::kPressed));
        QCOMPARE(DrawnFace(), FakeDialogResources::ColourFor(202));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(150, 120));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(button->VisualStateValue(), int(ToggleButton::kNormal));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(DrawnFace(), FakeDialogResources::ColourFor(201));
    }

    // A dotted rectangle inside the button while the keyboard holds its focus, as the
    // platform marks owner-drawn buttons; the face is otherwise untouched.
    void focusMarkShowsWhileTheKeyboardHoldsTheFocus() {
        auto* other = new ToggleButton(host.get());
        other->setGeometry(120, 30, 30, 30);
        QVERIFY(other->LoadFaces(205, 0, 0, 0));
        other->show();
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        auto look = [this] { return host->grab(button->geometry()).toImage(); };
        const QImage unfocused = look();

        // A click gives the focus but no mark while the keyboard has not been used.
        QTest::mouseClick(Window(), Qt::LeftButton, {}, Inside());
        QVERIFY(button->hasFocus());
        QTest::mouseMove(Window(), QPoint(190, 140));
        QTRY_COMPARE(button->VisualStateValue(), int(ToggleButton::kNormal));
        QCOMPARE(look(), unfocused);

        QTest::keyClick(button, Qt::Key_Tab);
        QVERIFY(other->hasFocus());
        QTest::keyClick(other, Qt::Key_Backtab);
        QVERIFY(button->hasFocus());
        const QImage focused = look();
        // Only pixels of a dotted outline a few pixels inside the edge change, each
        // inverted; face and background elsewhere stay.
        int changed = 0;
        QRect bounds;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
                ++changed;
                bounds |= QRect(x, y, 1, 1);
                QCOMPARE(focused.pixel(x, y) & 0xFFFFFF, ~unfocused.pixel(x, y) & 0xFFFFFF);
                QVERIFY2(QPoint(x, y) != QPoint(15, 15), "the middle of the face changed");
            }
        QVERIFY2(changed >= 40, qPrintable(QString("%1 pixels changed").arg(changed)));
        QVERIFY(bounds.left() >= 1 && bounds.top() >= 1);
        QVERIFY(bounds.right() <= 28 && bounds.bottom() <= 28);
        QVERIFY(bounds.width() >= 20 && bounds.height() >= 20);
        for (int y = bounds.top() + 2; y < bounds.bottom() - 1; ++y)
            for (int x = bounds.left() + 2; x < bounds.right() - 1; ++x)
                QCOMPARE(focused.pixel(x, y), unfocused.pixel(x, y));

        // Space still acts, and the mark stays through the click's repaint.
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(look(), focused);
        // Gone with the focus.
        QTest::keyClick(button, Qt::Key_Tab);
        QVERIFY(!button->hasFocus());
        QCOMPARE(look(), unfocused);
    }
};

QTEST_MAIN(ToggleButtonTest)
#include "ToggleButtonTest.moc"
