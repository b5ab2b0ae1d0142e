/*
 * Shows a small About box of fixed size whose picture changes every half second between two logo
 * frames. showAbout() keeps at most one box open, and closing it deletes it. The constructor
 * builds the pictures, texts and timer first, then connects them and starts the timer, since the
 * connections need the button and timer to exist. Two hidden labels serve as the store of the
 * frames, from which swapLogoFrame() copies into the visible one.
 */
#include "frmabout.h"

#include "logo.h"
#include "ui/look.h"
#include "ui/twips.h"
#include "ui/windowrole.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace quill {
namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// Changes only size, weight and slant, so the family stays the application's own; the size is
// fractional for values such as 9.75.
QFont sansFont(qreal pointSize, bool bold = false, bool italic = false)
{
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The label belongs to `parent` and draws the picture unscaled, so the picture should suit the
// box.
QLabel *createPicture(QWidget *parent, const char *name, const QRect &box, const QPixmap &picture)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(box);
    label->setPixmap(picture);
    return label;
}

}  // namespace

frmAbout *frmAbout::showAbout(QWidget *parent)
{
    // The pointer turns null by itself when the closed box is deleted, and the next call then
    // makes a new one. While a box is open it is only brought forward, and the `parent` of that
    // call is not used.
    static QPointer<frmAbout> open;
    if (!open)
        open = new frmAbout(parent);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

// Qt::Dialog makes this a window of its own even with a parent, which still owns it.
frmAbout::frmAbout(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // showAbout() relies on this: a box that was merely hidden on closing would be shown again,
    // with its old position and frame.
    setAttribute(Qt::WA_DeleteOnClose);
    setUpWindow();
    createPictures();
    createTexts();
    createTimer();
    connect(cmdLicense, &QPushButton::clicked, this, &QWidget::close);
    connect(tmrImageChange, &QTimer::timeout, this, &frmAbout::swapLogoFrame);
    tmrImageChange->start();
}

// The box is centred once, when it is first shown: only then is the frame's size known.
void frmAbout::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later show events leave the box where the user has moved it.
    if (!centred) {
        centreOnScreen();
        centred = true;
    }
}

// OK is no default button, so Enter does not reach it by itself; Enter on it is its click, as
// Space is.
void frmAbout::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && cmdLicense->hasFocus()) {
        cmdLicense->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmAbout::setUpWindow()
{
    setObjectName("frmAbout");
    setAccessibleWindowRole(this, QAccessible::Dialog);
    setWindowTitle(tr("About Quillmorrow"));
    // At 15 twips to a pixel this is 201 by 150 pixels.
    setFixedSize(twipsSize(3015, 2250));
    QPalette background = palette();
    background.setColor(QPalette::Window, kWindowBackground);
    setPalette(background);
    setAutoFillBackground(true);
}

// The program's icon (the main window's, which the box inherits) is shown until the first
// tick; the first logo frame when there is none.
void frmAbout::createPictures()
{
    Vesk1 = createPicture(this, "Vesk1", twipsRect(2520, 120, 480, 480), QPixmap::fromImage(logoFrame1()));
    Vesk2 = createPicture(this, "Vesk2", twipsRect(2520, 120, 480, 480), QPixmap::fromImage(logoFrame2()));
    // Hidden explicitly, or showing the box would show these children as well.
    Vesk1->hide();
    Vesk2->hide();
    const QIcon icon = windowIcon();
    // Made after Vesk1, whose picture it falls back on. The 480 twips of the box are 32 pixels,
    // the size asked of the icon.
    imgVesk = createPicture(this, "imgVesk", twipsRect(120, 120, 480, 480),
                            icon.isNull() ? Vesk1->pixmap() : icon.pixmap(32, 32));
}

void frmAbout::createTexts()
{
    lblTitle = createLabel("lblTitle", "Quillmorrow", twipsRect(720, 120, 2295, 255),
                           sansFont(12, true, true), kBlue);
    lblTitle2 = createLabel("lblTitle2", tr("Version 1.0"), twipsRect(720, 480, 2295, 255),
                            sansFont(9.75, true), kBlue);
    lblCopyright = createLabel("lblCopyright", tr("Copyright \u00a9 2026 the Quillmorrow authors"),
                               twipsRect(0, 840, 1575, 495), sansFont(6.75), kRed);
    cmdLicense = new QPushButton(tr("&OK"), this);
    cmdLicense->setObjectName("cmdLicense");
    cmdLicense->setGeometry(twipsRect(1800, 840, 1095, 375));
    cmdLicense->setAutoDefault(false);
    // OK has the focus from the start, so keyPressEvent() takes Enter as its click at once.
    cmdLicense->setFocus();
    lblInfo = createLabel("lblInfo", tr("For updates and product information, check :"),
                          twipsRect(360, 1440, 2175, 375), sansFont(6));
    lblWebsite = createLabel("lblWebsite", tr("Quillmorrow at quillmorrow.example"),
                             twipsRect(120, 1800, 2775, 375), sansFont(8.25), kBlue);
}

// Only sets the timer up; the constructor starts it after connecting it. At 500 ms a tick, both
// frames together take one second.
void frmAbout::createTimer()
{
    tmrImageChange = new QTimer(this);
    tmrImageChange->setObjectName("tmrImageChange");
    tmrImageChange->setTimerType(Qt::PreciseTimer);
    tmrImageChange->setInterval(500);
}

// A transparent label with centred text that wraps within its box; an invalid colour keeps
// the desktop's text colour.
QLabel *frmAbout::createLabel(const char *name, const QString &text, const QRect &box,
                              const QFont &font, const QColor &colour)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(box);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette ink = label->palette();
        ink.setColor(QPalette::WindowText, colour);
        label->setPalette(ink);
    }
    return label;
}

// Vertically, then horizontally, by the outer size, on the screen the box opens on.
void frmAbout::centreOnScreen()
{
    // The whole screen counts, panels included. Adding its top and left keeps the box on its own
    // screen: on one 1920 wide that begins at x = 1920, a frame 201 wide goes to 1920 + 960 - 100
    // = 2780.
    const QRect screenArea = screen()->geometry();
    const QSize outer = frameGeometry().size();
    const int top = screenArea.top() + screenArea.height() / 2 - outer.height() / 2;
    const int left = screenArea.left() + screenArea.width() / 2 - outer.width() / 2;
    move(left, top);
}

void frmAbout::swapLogoFrame()
{
    // `toggle` names the frame due next: 1 for Vesk1, otherwise Vesk2. Each branch sets it for the
    // other, so the frames alternate.
    if (toggle == 1) {
        imgVesk->setPixmap(Vesk1->pixmap());
        toggle = 0;
    } else {
        imgVesk->setPixmap(Vesk2->pixmap());
        toggle = 1;
    }
}

}  // namespace quill
