// The editor's controls: their design state, places, look and tab order.

#include "ui/SCHEDED/frmedit.h"
#include "ui/SCHEDED/daynumberbar.h"
#include "ui/SCHEDED/frmeditpreview.h"
#include "ui/look.h"
#include "ui/twips.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quill {
namespace {

const QColor kOptionText(255, 0, 0);

// The style reaches a window through X11 only; a Wayland compositor lets no other program
// place or minimize a native window, so there the program opens as it opens itself.
const char kWindowStyleToolTip[] = QT_TRANSLATE_NOOP(
    "quill::frmEdit", "On Wayland the style applies to programs whose window opens through XWayland, as on X11; "
                      "a program with a native Wayland window opens as it opens itself.");

// The parent owns the widget and deletes it with the dialog; the object name lets findChild()
// reach it.
template <typename Widget>
Widget *make(QWidget *parent, const QString &name)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// Control arrays are named with their index: "txttim(1)".
QString indexed(const char *name, int index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

QLineEdit *makeField(QWidget *parent, const QString &name, const QString &text, int maxLength)
{
    auto *field = make<QLineEdit>(parent, name);
    field->setText(text);
    // A maxLength of 0 leaves Qt's own limit in place. A limit also cuts text set later by the
    // program, not just what is typed.
    if (maxLength > 0)
        field->setMaxLength(maxLength);
    return field;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = make<QPushButton>(parent, name);
    button->setText(caption);
    return button;
}

// The desktop's default sans font at the given size.
QFont sansFont(const QFont &base, qreal points, bool bold)
{
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The sizes were chosen for a narrower font than the desktop's sans: a caption that would be cut
// off gets the largest size, down to 6 pt, at which it fits its box.
void shrinkToFit(QWidget *control)
{
    // Needs the final font and the placed width, so it runs after both are set. Quarter points are
    // exact in binary, so a caption at 9.75 pt reaches exactly 6 after at most 15 steps; one that
    // is still too wide there stays cut off. A caption that fits keeps its font.
    QFont font = control->font();
    while (control->sizeHint().width() > control->width() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        control->setFont(font);
    }
}

}  // namespace

// Made in tab order; the labels take no focus.
void frmEdit::createControls()
{
    createLabels();
    createTimeControls();
    createRuleControls();
    createProgramControls();
    createFileDialog();
    createPreviewControls();
}

// What a screen reader calls each field and list: the text of the label beside it, with the
// part of it where one label serves several. Buttons and options are named by their captions.
void frmEdit::nameControls()
{
    const bool monthFirst = state_.AmericanDates == 1;
    const char *kDateDay = QT_TRANSLATE_NOOP("quill::frmEdit", "Once, on this day: day");
    const char *kDateMonth = QT_TRANSLATE_NOOP("quill::frmEdit", "Once, on this day: month");
    const struct {
        QWidget *control;
        const char *name;
    } names[] = {
        {txttim[0], QT_TRANSLATE_NOOP("quill::frmEdit", "At this time: hour")},
        {txttim[1], QT_TRANSLATE_NOOP("quill::frmEdit", "At this time: minute")},
        {txtdte[0], monthFirst ? kDateMonth : kDateDay},
        {txtdte[1], monthFirst ? kDateDay : kDateMonth},
        {txtdte[2], QT_TRANSLATE_NOOP("quill::frmEdit", "Once, on this day: year")},
        {cmbRecur[0], QT_TRANSLATE_NOOP("quill::frmEdit", "Recurring:")},
        {cmbRecur[1], QT_TRANSLATE_NOOP("quill::frmEdit", "Recurring: in:")},
        {txtmnthday, QT_TRANSLATE_NOOP("quill::frmEdit", "Every month, on this day number:")},
        {srlmnthday, QT_TRANSLATE_NOOP("quill::frmEdit", "Every month, on this day number:")},
        {txtPath, QT_TRANSLATE_NOOP("quill::frmEdit", "The Program or Shortcut this task should execute:")},
        {txtCmdline, QT_TRANSLATE_NOOP("quill::frmEdit", "Any Command Line parameters:")},
        {cmbWindow, QT_TRANSLATE_NOOP("quill::frmEdit", "The style of Window the Program should run in:")},
        {txtTaskName, QT_TRANSLATE_NOOP("quill::frmEdit", "The Name of this task:")},
    };
    for (const auto &entry : names) {
        entry.control->setAccessibleName(tr(entry.name));
        // A drop-down's popup list is a list of its own, which the reader names by this.
        if (auto *dropDown = qobject_cast<QComboBox *>(entry.control))
            dropDown->view()->setAccessibleName(tr(entry.name));
    }
    // On Linux Qt names a drop-down list by its entry and leaves its label to a relation, which
    // a label's buddy gives. The labels have no mnemonic, so the buddy changes nothing else.
    lbl[4]->setBuddy(cmbRecur[1]);
    lbl[8]->setBuddy(cmbWindow);
}

void frmEdit::createLabels()
{
    const char *labelTexts[] = {QT_TRANSLATE_NOOP("quill::frmEdit", "When this task should be done:"),
                                QT_TRANSLATE_NOOP("quill::frmEdit", "At this time:"),
                                "/",
                                "/",
                                QT_TRANSLATE_NOOP("quill::frmEdit", "in:"),
                                QT_TRANSLATE_NOOP("quill::frmEdit", "The Program or Shortcut this task should execute:"),
                                QT_TRANSLATE_NOOP("quill::frmEdit", "Any Command Line parameters:"),
                                QT_TRANSLATE_NOOP("quill::frmEdit", "The Name of this task:"),
                                QT_TRANSLATE_NOOP("quill::frmEdit", "The style of Window the Program should run in:")};
    for (int i = 0; i < 9; ++i) {
        lbl[i] = make<QLabel>(this, indexed("lbl", i));
        lbl[i]->setText(tr(labelTexts[i]));
    }
    Label2 = make<QLabel>(this, QStringLiteral("Label2"));
    Label2->setText(QStringLiteral(":"));
}

void frmEdit::createTimeControls()
{
    txttim[0] = makeField(this, indexed("txttim", 0), QStringLiteral("00"), 2);
    txttim[1] = makeField(this, indexed("txttim", 1), QStringLiteral("00"), 2);
    cmdNow = makeButton(this, QStringLiteral("cmdNow"), tr("&Now"));
}

void frmEdit::createRuleControls()
{
    const char *optionTexts[] = {QT_TRANSLATE_NOOP("quill::frmEdit", "Once, on this day:"),
                                 QT_TRANSLATE_NOOP("quill::frmEdit", "Recurring:"),
                                 QT_TRANSLATE_NOOP("quill::frmEdit", "Every month, on this day number:")};
    for (int i = 0; i < 3; ++i) {
        opt[i] = make<QRadioButton>(this, indexed("opt", i));
        opt[i]->setText(tr(optionTexts[i]));
    }
    const char *dateTexts[] = {"00", "00", "0000"};
    for (int i = 0; i < 3; ++i) {
        txtdte[i] = makeField(this, indexed("txtdte", i), QString::fromUtf8(dateTexts[i]), i < 2 ? 2 : 4);
        txtdte[i]->setEnabled(false);
    }
    cmdToday = makeButton(this, QStringLiteral("cmdToday"), tr("&Today"));
    cmdToday->setEnabled(false);
    for (int i = 0; i < 2; ++i)
        cmbRecur[i] = make<QComboBox>(this, indexed("cmbRecur", i));
    createDayNumberControls();
}

void frmEdit::createDayNumberControls()
{
    txtmnthday = makeField(this, QStringLiteral("txtmnthday"), QStringLiteral("1"), 2);
    txtmnthday->setEnabled(false);
    srlmnthday = make<DayNumberBar>(this, QStringLiteral("srlmnthday"));
    // A scroll bar takes no focus by default; without this neither Tab nor the arrow keys would
    // reach it.
    srlmnthday->setFocusPolicy(Qt::StrongFocus);
    srlmnthday->setEnabled(false);
}

void frmEdit::createProgramControls()
{
    lne = make<QFrame>(this, QStringLiteral("lne"));
    lne->setFrameShape(QFrame::HLine);
    lne->setFrameShadow(QFrame::Sunken);
    txtPath = makeField(this, QStringLiteral("txtPath"), QString(), 0);  // typed, or by "&Browse"
    cmdBrowse = makeButton(this, QStringLiteral("cmdBrowse"), tr("&Browse"));
    txtCmdline = makeField(this, QStringLiteral("txtCmdline"), QString(), 0);
    cmbWindow = make<QComboBox>(this, QStringLiteral("cmbWindow"));
    cmbWindow->setToolTip(tr(kWindowStyleToolTip));
    txtTaskName = makeField(this, QStringLiteral("txtTaskName"), QString(), 0);
    cmd[0] = makeButton(this, indexed("cmd", 0), tr("&Save"));
    cmd[1] = makeButton(this, indexed("cmd", 1), tr("&Cancel"));
    cmd[0]->setDefault(true);  // Enter; Esc is handled in keyPressEvent
}

// Not shown on the form: "&Browse" runs it.
void frmEdit::createFileDialog()
{
    filDialog = new QFileDialog(this, tr("Select the Program this task should Execute"));
    filDialog->setObjectName(QStringLiteral("filDialog"));
    filDialog->setFileMode(QFileDialog::ExistingFile);
    filDialog->setNameFilters({tr("Program (*)"), tr("Shortcut (*.desktop)"), tr("Batch File (*.sh)")});
    filDialog->selectNameFilter(tr("Program (*)"));
}

void frmEdit::placeControls()
{
    setFixedSize(twipsSize(5550, 6255 + kPreviewHeight));
    const struct {
        QWidget *control;
        int left, top, width, height;
    } places[] = {
        {lbl[0], 120, 0, 5415, 255},
        {lbl[1], 120, 360, 1215, 255},
        {txttim[0], 1320, 360, 375, 420},
        {Label2, 1680, 360, 255, 375},
        {txttim[1], 1920, 360, 375, 420},
        {cmdNow, 2400, 360, 975, 375},
        {opt[0], 120, 960, 2055, 255},
        {txtdte[0], 2280, 960, 375, 420},
        {lbl[2], 2640, 960, 255, 375},
        {txtdte[1], 2880, 960, 375, 420},
        {lbl[3], 3240, 960, 255, 375},
        {txtdte[2], 3480, 960, 735, 420},
        {cmdToday, 4320, 960, 975, 375},
        {opt[1], 120, 1440, 1335, 255},
        {cmbRecur[0], 120, 1800, 2415, 315},
        {lbl[4], 2640, 1800, 255, 255},
        {cmbRecur[1], 3000, 1800, 2415, 315},
        {opt[2], 120, 2280, 3615, 240},
        {txtmnthday, 3960, 2280, 375, 375},
        {srlmnthday, 4320, 2280, 255, 375},
        {lne, 120, 2760 - 15, 5280, 30},  // the line from (120, 2760) to (5400, 2760)
        {lbl[5], 120, 2880, 5295, 255},
        {txtPath, 120, 3120, 4215, 285},
        {cmdBrowse, 4440, 3120, 975, 375},
        {lbl[6], 240, 3600, 5175, 255},
        {txtCmdline, 120, 3840, 5295, 285},
        {lbl[8], 120, 4320, 5295, 255},
        {cmbWindow, 1440, 4560, 2655, 315},
        {lbl[7], 120, 5040, 5295, 255},
        {txtTaskName, 120, 5280, 5295, 285},
        {cmd[0], 1800, 5760, 975, 375},
        {cmd[1], 2760, 5760, 975, 375},
    };
    for (const auto &place : places)
        place.control->setGeometry(twipsRect(place.left, place.top, place.width, place.height));
    placePreviewControls();
}

void frmEdit::applyLook()
{
    QPalette background = palette();
    background.setColor(QPalette::Window, kWindowBackground);
    setPalette(background);
    setAutoFillBackground(true);

    const QFont base = font();
    for (QLabel *label : lbl) {
        label->setFont(sansFont(base, 9.75, true));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    lbl[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl[4]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl[2]->setFont(sansFont(base, 12, true));
    lbl[3]->setFont(sansFont(base, 12, true));
    Label2->setFont(sansFont(base, 13.5, true));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    for (QRadioButton *option : opt) {
        QPalette red = option->palette();
        red.setColor(QPalette::WindowText, kOptionText);
        red.setColor(QPalette::ButtonText, kOptionText);
        option->setPalette(red);
        option->setFont(sansFont(base, 9.75, true));
    }
    for (QLineEdit *field : {txttim[0], txttim[1], txtdte[0], txtdte[1], txtdte[2]})
        field->setFont(sansFont(base, 12, true));
    for (QLineEdit *field : txtdte)
        field->setAlignment(Qt::AlignHCenter);
    txtmnthday->setFont(sansFont(base, 9.75, true));
    for (QLineEdit *field : {txtPath, txtCmdline, txtTaskName})
        field->setFont(sansFont(base, 8.25, false));
    for (QLabel *label : lbl)
        shrinkToFit(label);
    for (QRadioButton *option : opt)
        shrinkToFit(option);
    for (QPushButton *button : {cmdNow, cmdToday, cmdBrowse, cmd[0], cmd[1]})
        fitCaption(button);
}

void frmEdit::setTabOrderOfControls()
{
    const QList<QWidget *> order = {txttim[0], txttim[1], cmdNow, opt[0], txtdte[0],
                                    txtdte[1], txtdte[2], cmdToday, opt[1], cmbRecur[0],
                                    cmbRecur[1], opt[2], txtmnthday, srlmnthday, txtPath,
                                    cmdBrowse, txtCmdline, cmbWindow, txtTaskName, cmd[0],
                                    cmd[1], chkCatchUp, cmdMore};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    txttim[0]->setFocus();
}

}  // namespace quill
