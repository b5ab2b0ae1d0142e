#pragma once
// The scroll bar beside the day-number field: a vertical bar for the day numbers 1 to 31 whose
// upper arrow, the Up key and the wheel turned up raise the number. A plain vertical scroll bar
// lowers its value in all three, so this one keeps the number mirrored in its value; read and set
// it through dayNumber() and setDayNumber(), and its valueChanged means the number changed.

#include <QScrollBar>

#include <algorithm>

namespace quill {

class DayNumberBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int kFirstDay = 1;
    static constexpr int kLastDay = 31;

    explicit DayNumberBar(QWidget *parent = nullptr) : QScrollBar(Qt::Vertical, parent)
    {
        setRange(kFirstDay, kLastDay);
        setSingleStep(1);
        setPageStep(1);
        setDayNumber(kFirstDay);
    }

    int dayNumber() const { return mirrored(value()); }
    // A number outside 1 to 31 sets the nearest end.
    void setDayNumber(int day) { setValue(mirrored(std::clamp(day, kFirstDay, kLastDay))); }

private:
    static int mirrored(int number) { return kFirstDay + kLastDay - number; }
};

}  // namespace quill
