/*
 * Tests the outline parser on raw bytes, then the dialog that turns the outline into its window
 * mask, sizes its skin picture, drags by that picture and opens centred. The byte tests build a
 * good block with MakeRegion and overwrite single words to break one rule at a time. The dialog
 * tests run against fake resources made anew for each test, and call Initialise() before they look
 * at the mask or show the window.
 */
#include <QLabel>
#include <QtTest>

#include "config/RegionData.h"
#include "config/qt/SkinnedDialog.h"
#include "config/qt/ToggleButton.h"
#include "tests/ui/FakeDialogResources.h"

// Lets a byte vector serve as a column of test data, which Qt stores by meta-type.
Q_DECLARE_METATYPE(std::vector<uint8_t>)

namespace {

// The bounds stay the same whatever the rectangles are, so the size of the result depends on their
// count alone.
std::vector<uint8_t> Bytes(const std::vector<RegionRect>& rects) {
    return FakeDialogResources::MakeRegion(rects, {0, 0, 640, 479});
}

// Overwrites one little-endian word in place; at + 4 must not pass the end. Offsets used below: 0
// header size, 4 type, 8 count, 12 list size, 16 bounds, 32 first rectangle.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A dialog as a derived class builds it: the skin picture 1043 and one control.
class SkinnedHost : public SkinnedDialog {
public:
    explicit SkinnedHost(int pixelsPer100 = 0)
        : SkinnedDialog(102, nullptr, "BACKGROUND"), pixelsPer100_(pixelsPer100) {
        skin = new QLabel(this);
        SetControlId(skin, 1043);
        // Far smaller than the dialog, so a skin that fills it later shows that Initialise() did
        // the resizing.
        skin->setGeometry(0, 0, 10, 10);
        button = new ToggleButton(this);
        button->setGeometry(300, 20, 30, 30);
        resize(642, 481);
    }
    // Replaces the font-dependent mapping with a fixed one, so a test can choose the scale: at
    // 300, 100 units become 300 pixels. Zero keeps the base class's mapping.
    QRect MapDialogRect(const QRect& units) const override {
        if (!pixelsPer100_) return SkinnedDialog::MapDialogRect(units);
        return QRect(units.x() * pixelsPer100_ / 100, units.y() * pixelsPer100_ / 100,
                     units.width() * pixelsPer100_ / 100, units.height() * pixelsPer100_ / 100);
    }

    QLabel* skin;
    ToggleButton* button;

private:
    int pixelsPer100_;
};

}  // namespace

class SkinnedDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDialogResources> res;

private slots:
    // Fresh resources for each test, so an outline replaced in one does not reach the next.
    // Dialogs are locals of the test and are gone before cleanup() frees these.
    void init() { res = std::make_unique<FakeDialogResources>(); }
    void cleanup() { res.reset(); }

    void parsesRectanglesInOrder() {
        const std::vector<RegionRect> rects = {{10, 0, 630, 1}, {2, 1, 300, 2}, {320, 1, 638, 2}};
        const std::vector<uint8_t> b = Bytes(rects);
        QCOMPARE(b.size(), size_t((3 + 2) * 16));
        const auto region = RegionData::Parse(b.data(), b.size());
        QVERIFY(region.has_value());
        QVERIFY(region->Rects() == rects);
        QVERIFY((region->Bounds() == RegionRect{0, 0, 640, 479}));
        // Trailing padding after the list is harmless.
        std::vector<uint8_t> padded = b;
        padded.resize(b.size() + 7, 0xAB);
        QVERIFY(RegionData::Parse(padded.data(), padded.size()).has_value());
    }

    // Every row breaks the same good block of 64 bytes: a 32-byte header and two rectangles.
    void refusesMalformedData_data() {
        QTest::addColumn<std::vector<uint8_t>>("bytes");
        const std::vector<uint8_t> good = Bytes({{0, 0, 10, 10}, {0, 10, 5, 20}});
        auto with = [&good](size_t at, uint32_t v) {
            std::vector<uint8_t> b = good;
            PutU32(b, at, v);
            return b;
        };
        QTest::newRow("empty") << std::vector<uint8_t>{};
        QTest::newRow("short header") << std::vector<uint8_t>(good.begin(), good.begin() + 31);
        QTest::newRow("header size") << with(0, 40);
        QTest::newRow("type") << with(4, 2);
        QTest::newRow("no rectangles") << Bytes({});
        // Two rectangles need 32 bytes, but the list claims 16.
        QTest::newRow("list size disagrees") << with(12, 16);
        // Three rectangles need 48 bytes, but the list size still says 32.
        QTest::newRow("count beyond data") << with(8, 3);
        QTest::newRow("truncated list") << std::vector<uint8_t>(good.begin(), good.end() - 1);
        // n * 16 wraps in 32 bits to the real list size.
        std::vector<uint8_t> wrap = with(8, 0x10000002u);
        // 0x10000002 * 16 is 0x100000020, whose low 32 bits are 32, so a product taken in 32 bits
        // would match the list size.
        QTest::newRow("count that wraps") << wrap;
        QTest::newRow("huge count") << with(8, 0xFFFFFFFFu);
        QTest::newRow("inverted rectangle") << with(32, 50);  // left 50 > right 10
        // The right edge of the first rectangle. Its left is 0, so the order is still valid and
        // the range alone is at fault.
        QTest::newRow("coordinate out of range") << with(40, 0x7FFFFFFF);
        // The top of the second rectangle, far above its bottom of 20: again only the range is
        // wrong.
        QTest::newRow("negative giant") << with(32 + 16 + 4, 0x80000000u);
    }
    void refusesMalformedData() {
        QFETCH(std::vector<uint8_t>, bytes);
        QVERIFY(!RegionData::Parse(bytes.data(), bytes.size()).has_value());
    }

    // The length is long enough for a header, so the null pointer itself has to be the reason for
    // refusal.
    void nullDataIsRefused() { QVERIFY(!RegionData::Parse(nullptr, 64).has_value()); }

    void scalingRoundsCornersAndDropsCollapsedRectangles() {
        // The third rectangle has top and bottom both 20: Parse accepts it, and Scaled leaves it
        // out.
        const std::vector<uint8_t> b = Bytes({{0, 0, 3, 1}, {1, 1, 2, 2}, {10, 20, 11, 20}});
        const auto region = RegionData::Parse(b.data(), b.size());
        QVERIFY(region.has_value());
        const auto same = region->Scaled(1.0f, 1.0f);
        QCOMPARE(same.size(), size_t(2));  // the third is empty
        const auto scaled = region->Scaled(1.5f, 2.0f);
        QCOMPARE(scaled.size(), size_t(2));
        QVERIFY((scaled[0] == RegionRect{0, 0, 5, 2}));  // 4.5 rounds away from zero
        QVERIFY((scaled[1] == RegionRect{2, 2, 3, 4}));  // 1.5 -> 2, 3.0 -> 3
        // A shrink that makes a rectangle vanish drops it.
        QCOMPARE(region->Scaled(0.2f, 0.2f).size(), size_t(0));
    }

    void outlineAndSkinAtTheSkinsOwnMetrics() {
        SkinnedHost dlg;
        dlg.Initialise();
        QCOMPARE(dlg.HorizontalScale(), 1.0f);
        QCOMPARE(dlg.VerticalScale(), 1.0f);
        // Outline rectangles hold right and bottom edges, QRegion takes width and height: 40 to
        // 600 is 560 wide, 300 to 479 is 179 high.
        const QRegion expected = QRegion(0, 0, 640, 300) + QRegion(40, 300, 560, 179);
        QCOMPARE(dlg.mask(), expected);
        QCOMPARE(dlg.skin->geometry(), dlg.rect());
        QVERIFY(dlg.skin->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void outlineGrowsWithLargerMetrics() {
        SkinnedHost dlg(300);  // 100 units = 300 pixels each way
        dlg.Initialise();
        QCOMPARE(dlg.HorizontalScale(), 300 * 0.006666667f);
        QCOMPARE(dlg.VerticalScale(), 300 * 0.006134969f);
        const QRect bounds = dlg.mask().boundingRect();
        QCOMPARE(bounds.topLeft(), QPoint(0, 0));
        // The horizontal scale is 300 * 0.006666667 = 2, so 640 becomes 1280; the vertical one is
        // about 1.84, so 479 becomes 882.
        QCOMPARE(bounds.width(), 1280);
        QCOMPARE(bounds.height(), qRound(479 * 300 * 0.006134969));
    }

    void malformedOrMissingOutlineLeavesTheDialogRectangular() {
        std::vector<uint8_t> bad = Bytes({{0, 0, 10, 10}});
        // Claims 400 rectangles where the data holds one, so the parser refuses the block.
        PutU32(bad, 8, 400);
        res->SetRegion(bad);
        {
            SkinnedHost dlg;
            dlg.Initialise();
            // An empty mask is Qt's state for a widget without one: the full rectangle shows.
            QVERIFY(dlg.mask().isEmpty());
        }
        res->SetRegion({});
        SkinnedHost dlg;
        dlg.Initialise();
        QVERIFY(dlg.mask().isEmpty());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }

    void dragKeepsTheGrabPointUnderThePointer() {
        SkinnedHost dlg;
        dlg.Initialise();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.move(100, 100);
        // The window system may carry out the move later; the global positions below rely on it
        // having happened.
        QTRY_COMPARE(dlg.windowHandle()->position(), QPoint(100, 100));
        QWindow* w = dlg.windowHandle();

        // On the skin (a transparent picture): the dialog takes the press.
        const QPoint grab(200, 150);
        // Sent to the window, not to a widget, so Qt picks the receiver under the point as it does
        // for real input.
        QTest::mousePress(w, Qt::LeftButton, {}, grab);
        QVERIFY(dlg.Dragging());
        QCOMPARE(QWidget::mouseGrabber(), &dlg);

        QPoint global = QPoint(100, 100) + grab;
        for (QPoint step : {QPoint(30, 20), QPoint(-70, 45), QPoint(500, -20)}) {
            global += step;
            // The event takes window coordinates, and the window moves at every step, so the
            // global point is mapped afresh. After the first step the pointer is at (330, 270) and
            // the dialog at (130, 120).
            QTest::mouseMove(w, w->mapFromGlobal(global));
            QTRY_COMPARE(dlg.pos(), global - grab);
        }
        // The release comes at a new point, so it has to move the dialog one last time.
        global += QPoint(5, 5);
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(global));
        QVERIFY(!dlg.Dragging());
        QTRY_COMPARE(dlg.pos(), global - grab);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);

        // Moves without a pressed button leave the window where it is.
        const QPoint settled = dlg.pos();
        QTest::mouseMove(w, QPoint(10, 10));
        QTest::mouseMove(w, QPoint(400, 300));
        // Gives a wrongly started move time to take effect before the position is compared.
        QTest::qWait(20);
        QCOMPARE(dlg.pos(), settled);
    }

    void controlsTakeTheirOwnClicks() {
        SkinnedHost dlg;
        dlg.Initialise();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSignalSpy clicks(dlg.button, &QAbstractButton::clicked);
        const QPoint onButton = dlg.button->geometry().center();
        const QPoint before = dlg.pos();
        QTest::mousePress(dlg.windowHandle(), Qt::LeftButton, {}, onButton);
        // The button takes the press, so the dialog must not start a drag.
        QVERIFY(!dlg.Dragging());
        QTest::mouseRelease(dlg.windowHandle(), Qt::LeftButton, {}, onButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(dlg.pos(), before);
    }

    void centredPosition_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // (1024 - 642) / 2 = 191 and (768 - 481) / 2 = 143.5, cut to 143. The rows below add the
        // area's own origin, such as 1920 + 319 = 2239.
        QTest::newRow("fits") << QSize(642, 481) << QRect(0, 0, 1024, 768) << QPoint(191, 143);
        QTest::newRow("below a top panel")
            << QSize(642, 481) << QRect(0, 30, 1024, 738) << QPoint(191, 158);
        QTest::newRow("second screen")
            << QSize(642, 481) << QRect(1920, 0, 1280, 1024) << QPoint(2239, 271);
        QTest::newRow("just fits") << QSize(642, 481) << QRect(0, 0, 642, 481) << QPoint(0, 0);
        // Larger than the screen: the overhang is shared by both sides.
        QTest::newRow("too large") << QSize(642, 481) << QRect(0, 0, 640, 400) << QPoint(-1, -40);
        QTest::newRow("too large one way")
            << QSize(642, 481) << QRect(0, 0, 800, 400) << QPoint(79, -40);
    }
    void centredPosition() {
        QFETCH(QSize, size);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(SkinnedDialog::CentredPosition(size, available), expected);
    }

    // Opens centred on its screen, once: shown again after a drag it stays put.
    void opensCentredOnItsScreen() {
        SkinnedHost dlg;
        dlg.Initialise();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect available = dlg.screen()->availableGeometry();
        // The expected place is computed from the actual screen, whose size depends on the
        // machine.
        QCOMPARE(dlg.pos(), SkinnedDialog::CentredPosition(dlg.size(), available));
        QCOMPARE(dlg.geometry().center().x() - available.center().x(), 0);
        dlg.move(dlg.pos() + QPoint(20, 10));
        const QPoint dragged = dlg.pos();
        dlg.hide();
        dlg.show();
        QCOMPARE(dlg.pos(), dragged);
    }
};

// Creates the application object, which must exist before any widget, and then runs the slots.
QTEST_MAIN(SkinnedDialogTest)
#include "SkinnedDialogTest.moc"
