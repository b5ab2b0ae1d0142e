#include "app/settingswatch.h"

#include <QSocketNotifier>

namespace quill {
namespace {

// Long enough to take a save's events together, short beside the two seconds a change may
// take to reach the next minute's start.
constexpr int kSettleMs = 50;

}  // namespace

SettingsWatch::SettingsWatch(const std::string &settingsFile, QObject *parent)
    : QObject(parent), watch_(settingsFile)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &SettingsWatch::changed);
    if (watch_.fd() < 0)
        return;
    notifier_ = new QSocketNotifier(watch_.fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SettingsWatch::onEvents);
}

void SettingsWatch::onEvents()
{
    if (watch_.takeEvents())
        settle_.start();
}

}  // namespace quill
