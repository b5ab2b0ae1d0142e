#include "app/displayfailure.h"

#include "platform/text/shown.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace quill {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Only the main thread makes the application object, so the guard's state can be plain.
QList<HeldMessage> heldMessages;

// What the toolkit says of a platform it could not use, and how the user is told. An empty
// telling means the line only says that the platform failed, after the line that says why.
struct PlatformFailureText {
    std::string_view start;
    std::string_view telling;
    bool reasonFollows;  // the rest of the toolkit's line, as " (No such file or directory)"
};

constexpr PlatformFailureText kPlatformFailures[] = {
    {"Could not find the Qt platform plugin \"wayland\"",
     "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)", false},
    {"Could not find the Qt platform plugin \"xcb\"",
     "Qt's X11 platform plugin is not installed (Debian package qt6-qpa-plugins)", false},
    {"Failed to create wl_display", "the Wayland compositor does not answer", true},
    {"Could not load the Qt platform plugin", "", false},
};

bool isPlatformCategory(const std::string &category) { return category.starts_with("qt.qpa"); }

// The user's words for one line, if it is one of the platform failures above; the plugins'
// lines that say why in words of their own are kept ("could not connect to display :3",
// "Could not find the Qt platform plugin \"vnc2\" in \"\"").
std::optional<std::string> platformFailure(const ToolkitMessage &message)
{
    for (const PlatformFailureText &failure : kPlatformFailures) {
        if (!message.text.starts_with(failure.start))
            continue;
        std::string told(failure.telling);
        if (failure.reasonFollows)
            told += message.text.substr(failure.start.size());
        return told;
    }
    if (isPlatformCategory(message.category)
        && (message.text.starts_with("could not connect to display")
            || message.text.starts_with("Could not find the Qt platform plugin")))
        return message.text;
    return std::nullopt;
}

ToolkitMessage toolkitMessage(const HeldMessage &message)
{
    return {message.category.toStdString(), message.text.simplified().toStdString()};
}

std::vector<ToolkitMessage> heldToolkitMessages()
{
    std::vector<ToolkitMessage> said;
    for (const HeldMessage &message : heldMessages)
        said.push_back(toolkitMessage(message));
    return said;
}

// Why the display could not be reached; else the platform plugin's first word of that moment,
// which says why in words not known here.
std::string toolkitReason()
{
    const std::vector<ToolkitMessage> said = heldToolkitMessages();
    if (std::string failures = platformFailures(said); !failures.empty())
        return ": " + failures;
    for (const ToolkitMessage &message : said)
        if (isPlatformCategory(message.category))
            return ": " + message.text;
    return {};
}

void holdOrFail(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({type, context.category, text});
        return;
    }
    std::fprintf(stderr,
                 "quillmorrow: cannot reach the display (%s)%s; start it as \"quillmorrow "
                 "invisible\" to run without a window.\n",
                 shown(displaySettings()).c_str(), shown(toolkitReason()).c_str());
    std::fflush(stderr);
    ::_exit(2);
}

std::string environment(const char *name) { return qEnvironmentVariable(name).toStdString(); }

std::string platformTitle(const std::string &platform)
{
    if (platform == "xcb")
        return "X11";
    if (platform.starts_with("wayland"))
        return "Wayland";
    return platform;
}

}  // namespace

std::string displaySettings()
{
    std::string settings;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        settings += (settings.empty() ? "" : ", ") + std::string(name) + "=" + value.toStdString();
    }
    return settings;
}

std::string platformsToTry(const DisplayEnvironment &environment)
{
    if (!environment.qpaPlatform.empty())
        return {};
    // Else the Wayland client library only says that XDG_RUNTIME_DIR is not set, on its own.
    const bool socketFound = environment.waylandDisplay.starts_with('/')
        || (!environment.waylandDisplay.empty() && environment.runtimeDir.starts_with('/'));
    std::string platforms = socketFound ? "wayland" : "";
    if (!environment.display.empty())
        platforms += platforms.empty() ? "xcb" : ";xcb";
    return platforms;
}

DisplayEnvironment displayEnvironment()
{
    return {environment("WAYLAND_DISPLAY"), environment("XDG_RUNTIME_DIR"), environment("DISPLAY"),
            environment("QT_QPA_PLATFORM")};
}

std::string unreachableDisplay(const DisplayEnvironment &environment)
{
    if (!environment.qpaPlatform.empty() || !platformsToTry(environment).empty())
        return {};
    return "quillmorrow: cannot reach the display (WAYLAND_DISPLAY=" + environment.waylandDisplay
        + "): XDG_RUNTIME_DIR is not set, so the Wayland compositor's socket cannot be found; "
          "start it as \"quillmorrow invisible\" to run without a window.\n";
}

std::string platformFailures(const std::vector<ToolkitMessage> &said)
{
    std::string failures;
    for (const ToolkitMessage &message : said) {
        const std::optional<std::string> failure = platformFailure(message);
        if (failure && !failure->empty())
            failures += (failures.empty() ? "" : ", and ") + *failure;
    }
    return failures;
}

DisplayFailureGuard::DisplayFailureGuard() : previous_(qInstallMessageHandler(holdOrFail)) {}

void DisplayFailureGuard::opened(const std::string &platform)
{
    const std::string failures = platformFailures(heldToolkitMessages());
    if (failures.empty())
        return;
    std::fprintf(stderr, "quillmorrow: %s (%s); the window opens on %s.\n", failures.c_str(),
                 displaySettings().c_str(), platformTitle(platform).c_str());
    heldMessages.removeIf([](const HeldMessage &message) {
        return platformFailure(toolkitMessage(message)).has_value();
    });
}

DisplayFailureGuard::~DisplayFailureGuard()
{
    qInstallMessageHandler(previous_);
    for (const HeldMessage &message : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

}  // namespace quill
