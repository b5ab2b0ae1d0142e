#pragma once
// The About box: the program's name and version, the notice and web address, and a logo that
// alternates between two frames twice a second. Modeless; OK closes and discards it, so the next
// showAbout() loads it afresh.

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace quill {

class frmAbout : public QWidget {
    Q_OBJECT

public:
    // Creates, centres and shows the box when none is open; otherwise brings the open one to the
    // front where it is. Returns the box shown. `parent` is the main window.
    static frmAbout *showAbout(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit frmAbout(QWidget *parent);

    void setUpWindow();
    void createPictures();
    void createTexts();
    void createTimer();
    QLabel *createLabel(const char *name, const QString &text, const QRect &box,
                        const QFont &font, const QColor &colour = {});
    void centreOnScreen();
    void swapLogoFrame();

    QLabel *imgVesk = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblTitle2 = nullptr;
    QLabel *lblCopyright = nullptr;
    QPushButton *cmdLicense = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *lblWebsite = nullptr;
    QLabel *Vesk1 = nullptr;
    QLabel *Vesk2 = nullptr;
    QTimer *tmrImageChange = nullptr;
    std::optional<int> toggle;  // unset until the first tick; then 1 or 0
    bool centred = false;
};

}  // namespace quill
