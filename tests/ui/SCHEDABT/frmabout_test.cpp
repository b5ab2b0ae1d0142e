/*
 * Opens the about box through showAbout and checks what a user meets: its look, the fit of its
 * texts, its alternating picture and its life from opening to OK. Qt Test calls init before a test
 * row and cleanup after it, so a row starts with a fresh main window and no box. The tests find
 * the box's controls by object name, which makes those names part of what is tested. A function
 * ending in _data fills the table that its namesake reads with QFETCH, or whose row names it uses
 * as control names.
 */
#include "ui/SCHEDABT/frmabout.h"
#include "ui/SCHEDABT/logo.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using quill::frmAbout;

namespace {

// Layouts are given in twips, 15 to a pixel.
QRect twips(int left, int top, int width, int height)
{
    // Whole-number division drops a remainder, but the values used here divide evenly: 1800, 840,
    // 1095, 375 becomes x 120, y 56, 73 wide and 25 high.
    return {left / 15, top / 15, width / 15, height / 15};
}

template <typename T>
T *child(QWidget *box, const char *name)
{
    T *found = box->findChild<T *>(name);
    // qFatal ends the whole run, so callers can use the result without a null check.
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QImage shownImage(QWidget *box, const char *name)
{
    // QImage's comparison also looks at the pixel format, so pictures from different sources are
    // brought to one format before they are compared.
    return child<QLabel>(box, name)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the box belongs on load: centred by its outer size, vertically and horizontally.
QPoint centredPosition(const QWidget *box)
{
    // Each size is halved before the subtraction, so rounding matters: a screen 1920 wide and a
    // frame 201 wide give 960 - 100 = 860, while halving the difference of 1719 would give 859.
    const QRect screen = box->screen()->geometry();
    const QSize outer = box->frameGeometry().size();
    return {screen.left() + screen.width() / 2 - outer.width() / 2,
            screen.top() + screen.height() / 2 - outer.height() / 2};
}

}  // namespace

class FrmAboutTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        mainWindow = new QWidget;
        mainWindow->show();
    }
    void cleanup();

    void window();
    void labels_data();
    void labels();
    void textsFitTheirBoxes_data();
    void textsFitTheirBoxes();
    void firstPicture_data();
    void firstPicture();
    void logoAlternatesEvery500ms();
    void logoFramesAreNegatives();
    void showingTwiceRaisesTheOpenBox();
    void okDiscardsTheBoxAndTheNextOneIsCentred();
    void onlyOkTakesFocus();

private:
    QWidget *mainWindow = nullptr;
};

void FrmAboutTest::cleanup()
{
    // QPointer turns null when the box is deleted, and is null from the start if the test left no
    // box open.
    QPointer<QWidget> box = mainWindow->findChild<frmAbout *>();
    if (box)
        box->close();
    // Waiting runs the event loop, which a deferred deletion needs. The main window goes last
    // because it is the box's parent and would delete the box itself.
    QTRY_VERIFY(box.isNull());
    delete mainWindow;
}

void FrmAboutTest::window()
{
    frmAbout *box = frmAbout::showAbout(mainWindow);
    QCOMPARE(box->windowTitle(), QString("About Quillmorrow"));
    QCOMPARE(box->size(), QSize(201, 150));
    // Equal limits mean the user cannot resize the box.
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QCOMPARE(box->palette().color(QPalette::Window), QColor(224, 224, 224));
    QVERIFY(box->isWindow());
    QVERIFY(!box->isModal());
    QCOMPARE(box->parentWidget(), mainWindow);
    QCOMPARE(child<QPushButton>(box, "cmdLicense")->text(), QString("&OK"));
    QCOMPARE(child<QPushButton>(box, "cmdLicense")->geometry(), twips(1800, 840, 1095, 375));
}

void FrmAboutTest::labels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    // The plain colour is read from the application's palette, so this row holds under any desktop
    // theme.
    const QColor blue(0, 0, 255), red(255, 0, 0), plain = QApplication::palette().color(QPalette::WindowText);
    // The row's name is also the label's object name; labels() looks the control up by it.
    QTest::newRow("lblTitle") << "Quillmorrow" << twips(720, 120, 2295, 255) << blue << 12.0 << true << true;
    QTest::newRow("lblTitle2") << "Version 1.0" << twips(720, 480, 2295, 255) << blue << 9.75 << true << false;
    QTest::newRow("lblCopyright") << "Copyright \u00a9 2026 the Quillmorrow authors"
                                  << twips(0, 840, 1575, 495) << red << 6.75 << false << false;
    QTest::newRow("lblInfo") << "For updates and product information, check :"
                             << twips(360, 1440, 2175, 375) << plain << 6.0 << false << false;
    QTest::newRow("lblWebsite") << "Quillmorrow at quillmorrow.example"
                                << twips(120, 1800, 2775, 375) << blue << 8.25 << false << false;
}

void FrmAboutTest::labels()
{
    QFETCH(QString, text);
    QFETCH(QRect, box);
    QFETCH(QColor, colour);
    QFETCH(qreal, pointSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const QLabel *label = child<QLabel>(frmAbout::showAbout(mainWindow), QTest::currentDataTag());
    QCOMPARE(label->text(), text);
    QCOMPARE(label->geometry(), box);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->font().pointSizeF(), pointSize);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->font().italic(), italic);
    QVERIFY(!label->autoFillBackground());
    // Only the horizontal flag is tested, so a label may carry a vertical one as well.
    QVERIFY(label->alignment() & Qt::AlignHCenter);
}

void FrmAboutTest::textsFitTheirBoxes_data()
{
    // Qt Test wants a column before it takes rows, though here the row names alone carry the data.
    QTest::addColumn<int>("unused");
    for (const char *name : {"lblTitle", "lblTitle2", "lblCopyright", "lblInfo", "lblWebsite"})
        QTest::newRow(name) << 0;
}

// The text as the label lays it out: no line wider than the box, and no ink below it. The ink
// is found by drawing the same label taller than its box on a plain background.
void FrmAboutTest::textsFitTheirBoxes()
{
    const QLabel *label = child<QLabel>(frmAbout::showAbout(mainWindow), QTest::currentDataTag());
    const QRect box = label->contentsRect();
    // With word wrap a line breaks between words, so the width exceeds the box when a single word
    // is too long for it.
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, label->text());
    QVERIFY2(needed.width() <= box.width(), qPrintable(QString::number(needed.width())));

    QLabel unclipped(label->text());
    unclipped.setFont(label->font());
    unclipped.setAlignment(label->alignment());
    unclipped.setWordWrap(true);
    unclipped.setFixedSize(box.width(), box.height() + 20);
    const QImage drawn = unclipped.grab().toImage();
    // The bottom left pixel lies 20 rows below the box's edge and serves as the background colour.
    // The scan starts at row box.height(), the first one outside the box.
    const QRgb paper = drawn.pixel(0, drawn.height() - 1);
    for (int y = box.height(); y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            QVERIFY2(drawn.pixel(x, y) == paper, qPrintable(QString("ink at row %1 of %2").arg(y).arg(box.height())));
}

void FrmAboutTest::firstPicture_data()
{
    QTest::addColumn<bool>("programHasIcon");
    QTest::newRow("main window's icon") << true;
    QTest::newRow("no icon: first frame") << false;
}

void FrmAboutTest::firstPicture()
{
    QFETCH(bool, programHasIcon);
    QPixmap icon(32, 32);
    icon.fill(Qt::darkGreen);
    if (programHasIcon)
        mainWindow->setWindowIcon(QIcon(icon));
    frmAbout *box = frmAbout::showAbout(mainWindow);
    // Without an icon the expected picture is the box's own hidden first frame, so the test needs
    // no copy of the artwork.
    const QImage expected = programHasIcon ? icon.toImage().convertToFormat(QImage::Format_RGB32)
                                           : shownImage(box, "Vesk1");
    QCOMPARE(shownImage(box, "imgVesk"), expected);
    QCOMPARE(child<QLabel>(box, "imgVesk")->geometry(), twips(120, 120, 480, 480));
}

// Each tick shows the other frame: 2, 1, 2 ...
void FrmAboutTest::logoAlternatesEvery500ms()
{
    frmAbout *box = frmAbout::showAbout(mainWindow);
    auto *timer = child<QTimer>(box, "tmrImageChange");
    QCOMPARE(timer->interval(), 500);
    QVERIFY(timer->isActive());
    // Taken before the first tick, because the timer replaces this picture.
    const QImage first = shownImage(box, "imgVesk");
    const QImage frame1 = shownImage(box, "Vesk1");
    const QImage frame2 = shownImage(box, "Vesk2");
    QSignalSpy ticks(timer, &QTimer::timeout);
    for (int tick = 1; tick <= 3; ++tick) {
        QTRY_COMPARE(ticks.count(), tick);
        // Odd ticks show frame 2 and even ones frame 1, as the start, checked below, is frame 1
        // for a main window without an icon.
        QCOMPARE(shownImage(box, "imgVesk"), tick % 2 ? frame2 : frame1);
    }
    QCOMPARE(first, frame1);
    QVERIFY(child<QLabel>(box, "Vesk1")->isHidden());
    QVERIFY(child<QLabel>(box, "Vesk2")->isHidden());
}

void FrmAboutTest::logoFramesAreNegatives()
{
    const QImage frame1 = quill::logoFrame1();
    const QImage frame2 = quill::logoFrame2();
    QCOMPARE(frame1.size(), QSize(32, 32));
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    int redPixels = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb one = frame1.pixel(x, y), two = frame2.pixel(x, y);
            QVERIFY((one == red && two == white) || (one == white && two == red));
            // The comparison adds 1 or 0, so this counts the red pixels; from 101 to 923 of the
            // 1024 pass.
            redPixels += one == red;
        }
    QVERIFY(redPixels > 100 && redPixels < 32 * 32 - 100);  // a picture, not a plain square
}

void FrmAboutTest::showingTwiceRaisesTheOpenBox()
{
    frmAbout *box = frmAbout::showAbout(mainWindow);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // Moved off its first place, so that a second call that centred the box again would be
    // noticed.
    box->move(box->pos() + QPoint(37, 23));
    const QPoint moved = box->pos();
    mainWindow->activateWindow();
    // The main window must be active first, or finding the box active afterwards would prove
    // nothing.
    QTRY_COMPARE(QApplication::activeWindow(), mainWindow);

    QCOMPARE(frmAbout::showAbout(mainWindow), box);
    QTRY_COMPARE(QApplication::activeWindow(), box);
    QCOMPARE(box->pos(), moved);
    QCOMPARE(mainWindow->findChildren<frmAbout *>().size(), 1);
}

void FrmAboutTest::okDiscardsTheBoxAndTheNextOneIsCentred()
{
    QPointer<frmAbout> box = frmAbout::showAbout(mainWindow);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // The outer size includes the window frame, so the position is compared once the window is on
    // screen.
    QCOMPARE(box->frameGeometry().topLeft(), centredPosition(box));
    box->move(box->pos() + QPoint(37, 23));

    QTest::mouseClick(child<QPushButton>(box, "cmdLicense"), Qt::LeftButton);
    QTRY_VERIFY(box.isNull());

    frmAbout *fresh = frmAbout::showAbout(mainWindow);
    QVERIFY(QTest::qWaitForWindowExposed(fresh));
    QCOMPARE(fresh->frameGeometry().topLeft(), centredPosition(fresh));
}

void FrmAboutTest::onlyOkTakesFocus()
{
    frmAbout *box = frmAbout::showAbout(mainWindow);
    auto *ok = child<QPushButton>(box, "cmdLicense");
    for (const QWidget *control : box->findChildren<QWidget *>())
        if (control != ok)
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
    QVERIFY(ok->focusPolicy() & Qt::TabFocus);
    QVERIFY(!ok->isDefault() && !ok->autoDefault());
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    // With no other control taking focus, Tab comes round to OK again.
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
}

// The class is declared in a source file, so its generated moc code has to be included after it.
QTEST_MAIN(FrmAboutTest)
#include "frmabout_test.moc"
