// The desktop push service's inbox of opened notifications, with a reader of its own: which
// handlers hear what, in which order, and what happens when a file cannot be moved (it is
// never delivered, so it can never be delivered twice). The real file reader and the game's
// handling are tested with the notifications.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/log.h"
#include "platform/push_service.h"
#include "support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// "local:<id>" or "remote:<id>"; anything else does not read.
std::optional<DesktopPushService::InboxNotification> ReadLine(std::string_view text, std::string& error) {
    // The kind stays unset until a prefix matches, and text with no known prefix leaves through
    // the error path with a reason in error.
    DesktopPushService::InboxNotification read;
    if (text.starts_with("local:")) {
        read.kind = NotificationKind::Local;
    } else if (text.starts_with("remote:")) {
        read.kind = NotificationKind::Remote;
    } else {
        error = "no kind";
        return std::nullopt;
    }
    // Cuts at the first colon, so an id may contain colons itself: "local:a:b" gives "a:b".
    read.notification.actionId = std::string(text.substr(text.find(':') + 1));
    return read;
}

// Gives the tests a service that is ready to poll, with both kinds of handler writing into the one
// list heard. The kind is put before the id, so a single comparison checks the order and the
// routing together. folder is declared before service because service is built from its path; it
// is also destroyed after it.
class PushInbox : public ::testing::Test {
protected:
    TempFolder folder{"ferrowin-push"};
    DesktopPushService service{folder.path() / "state", folder.path() / "notifications"};
    std::vector<std::string> heard;

    PushInbox() {
        service.SetNotificationReader(&ReadLine);
        service.SetForegroundProbe([] { return false; });
        service.SubscribeLocalNotificationOpened(
            [this](const OpenedNotification& n) { heard.push_back("local " + n.actionId); });
        service.SubscribeRemoteNotificationOpened(
            [this](const OpenedNotification& n) { heard.push_back("remote " + n.actionId); });
    }
    fs::path Inbox() const { return folder.path() / "notifications" / DesktopPushService::kInboxFolder; }
    // Creates the inbox when needed, so a test can drop files before any poll. The stream is a
    // temporary that closes at the end of its statement, so the file is complete when Poll looks.
    void Drop(const std::string& name, const std::string& text) const {
        fs::create_directories(Inbox());
        std::ofstream(Inbox() / name, std::ios::binary) << text;
    }
};

}  // namespace

TEST_F(PushInbox, EachKindReachesItsOwnHandlersInNameOrder) {
    // Dropped out of order on purpose: were files taken in the order they were written, "remote b"
    // would be heard first.
    Drop("2.json", "remote:b");
    Drop("1.json", "local:a");
    Drop("3.json", "remote:c");
    service.Poll();
    EXPECT_EQ(heard, (std::vector<std::string>{"local a", "remote b", "remote c"}));
    // The files were dealt with by the first poll, so a second one adds nothing.
    service.Poll();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(PushInbox, AnUnsubscribedHandlerHearsNothing) {
    // A second service on the same folders. The fixture's own service is not polled here, so it
    // cannot take the files first.
    DesktopPushService quiet{folder.path() / "state", folder.path() / "notifications"};
    quiet.SetNotificationReader(&ReadLine);
    int calls = 0;
    const int local = quiet.SubscribeLocalNotificationOpened([&](const OpenedNotification&) { ++calls; });
    const int remote = quiet.SubscribeRemoteNotificationOpened([&](const OpenedNotification&) { ++calls; });
    quiet.UnsubscribeLocalNotificationOpened(local);
    quiet.UnsubscribeRemoteNotificationOpened(remote);
    Drop("1.json", "local:a");
    Drop("2.json", "remote:b");
    quiet.Poll();
    EXPECT_EQ(calls, 0);
}

TEST_F(PushInbox, AFloodIsReadAFewFilesAPoll) {
    for (std::size_t i = 0; i < DesktopPushService::kMaxFilesPerPoll + 5; ++i) {
        // The zero padding makes name order equal number order, as in 002 before 010.
        Drop(fmt::format("{:03}.json", i), "local:x");
    }
    service.Poll();
    EXPECT_EQ(heard.size(), DesktopPushService::kMaxFilesPerPoll);
    // The five files over the limit wait in the inbox and are delivered by this poll, not dropped.
    service.Poll();
    EXPECT_EQ(heard.size(), DesktopPushService::kMaxFilesPerPoll + 5);
}

TEST_F(PushInbox, AFileThatCannotBeMovedIsNeverDeliveredAndWarnedOnce) {
    // A file where the processed folder should be: nothing can be moved there.
    fs::create_directories(folder.path() / "notifications");
    std::ofstream(folder.path() / "notifications" / DesktopPushService::kProcessedFolder) << "in the way";
    Drop("1.json", "remote:gift");
    LogCapture log;
    // Three polls meet the same stuck file, so a warning given at each attempt would be counted
    // three times below.
    for (int i = 0; i < 3; ++i) service.Poll();
    // The move has to come before the delivery: handlers called first would have heard "remote
    // gift" by now, and again at each later poll.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(fs::exists(Inbox() / "1.json"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot move 1.json"), 1);
}

TEST_F(PushInbox, WithoutAReaderOrThroughALinkTheInboxIsNotRead) {
    DesktopPushService unread{folder.path() / "state", folder.path() / "notifications"};
    int calls = 0;
    unread.SubscribeRemoteNotificationOpened([&](const OpenedNotification&) { ++calls; });
    Drop("1.json", "remote:gift");
    LogCapture log;
    unread.Poll();
    // The second poll shows that the missing reader is reported once for the service, not at every
    // poll.
    unread.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "No reader for the notification inbox"), 1);
    // Without a reader the file stays where it was, and the link case below needs it there.
    EXPECT_TRUE(fs::exists(Inbox() / "1.json"));

    // An inbox that is a link to a folder elsewhere is not followed.
    DesktopPushService linked{folder.path() / "state", folder.path() / "linked"};
    linked.SetNotificationReader(&ReadLine);
    linked.SubscribeRemoteNotificationOpened([&](const OpenedNotification&) { ++calls; });
    fs::create_directories(folder.path() / "linked");
    // The link leads to the real inbox, which still holds 1.json. There is something to find
    // behind it, so calls stays 0 because the link is not followed and not because the folder is
    // empty.
    fs::create_directory_symlink(Inbox(), folder.path() / "linked" / DesktopPushService::kInboxFolder);
    linked.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(fs::exists(Inbox() / "1.json"));
}
