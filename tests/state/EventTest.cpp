/*
 * Checks whom an Event calls, in what order, and what happens when the list of subscribers changes
 * while it is being raised. Listeners write into one journal shared through the fixture, so a
 * single comparison shows both who was called and the order. The event does not keep its targets
 * alive; the tests hold the owning pointers and let go of them to make a target disappear.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/Event.h"

namespace {

using game::Event;

struct Listener {
    Listener(std::vector<std::string>& log, std::string id) : journal(log), name(std::move(id)) {}
    void OnValue(int value) { journal.push_back(name + ":" + std::to_string(value)); }
    void OnOther(int value) { journal.push_back(name + ":other" + std::to_string(value)); }
    // Records the call before the hook can change anything. The hook must be set, since calling an
    // empty std::function throws.
    void RunHook(int value) {
        OnValue(value);
        hook();
    }
    // A reference to the fixture's list, which must outlive the listener.
    std::vector<std::string>& journal;
    std::string name;
    std::function<void()> hook;
};

class EventTest : public ::testing::Test {
protected:
    std::shared_ptr<Listener> Make(const std::string& name) { return std::make_shared<Listener>(journal, name); }
    std::vector<std::string> Raise(int value) {
        // Cleared first, so each result holds the calls of one raise.
        journal.clear();
        event.Raise(value);
        return journal;
    }
    std::vector<std::string> journal;
    Event<int> event;
};

using Calls = std::vector<std::string>;

TEST_F(EventTest, RaisesInSubscriptionOrderAndSkipsTargetsThatAreGone) {
    EXPECT_EQ(Raise(0), Calls{});
    auto a = Make("a"), b = Make("b"), c = Make("c");
    event.Subscribe<Listener>(a, &Listener::OnValue);
    event.Subscribe<Listener>(b, &Listener::OnValue);
    event.Subscribe<Listener>(c, &Listener::OnValue);
    EXPECT_EQ(Raise(1), (Calls{"a:1", "b:1", "c:1"}));
    // This was the only owner, so the listener is destroyed while its subscription is still in the
    // list.
    b.reset();
    EXPECT_EQ(Raise(2), (Calls{"a:2", "c:2"}));
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentEqualCallbackOnly) {
    auto a = Make("a"), b = Make("b");
    event.Subscribe<Listener>(a, &Listener::OnValue);
    event.Subscribe<Listener>(a, &Listener::OnOther);
    event.Subscribe<Listener>(a, &Listener::OnValue);
    // Same operation on another target, another operation: not equal, nothing removed.
    event.Unsubscribe<Listener>(b, &Listener::OnValue);
    event.Unsubscribe<Listener>(a, &Listener::RunHook);
    EXPECT_EQ(Raise(1), (Calls{"a:1", "a:other1", "a:1"}));
    event.Unsubscribe<Listener>(a, &Listener::OnValue);
    // OnValue now comes ahead of OnOther, which shows that the later of the two equal entries
    // went.
    EXPECT_EQ(Raise(2), (Calls{"a:2", "a:other2"}));
    event.Unsubscribe<Listener>(a, &Listener::OnValue);
    event.Unsubscribe<Listener>(a, &Listener::OnValue);  // none left: no effect
    EXPECT_EQ(Raise(3), (Calls{"a:other3"}));
}

// A subscriber leaving during a raise must neither break the raise nor be
// called after its target is gone.
TEST_F(EventTest, CallbacksMayUnsubscribeOrDestroyDuringARaise) {
    auto a = Make("a"), b = Make("b"), c = Make("c");
    a->hook = [&] {
        event.Unsubscribe<Listener>(a, &Listener::RunHook);
        event.Unsubscribe<Listener>(b, &Listener::OnValue);
        c.reset();
    };
    event.Subscribe<Listener>(a, &Listener::RunHook);
    event.Subscribe<Listener>(b, &Listener::OnValue);
    event.Subscribe<Listener>(c, &Listener::OnValue);
    // The raise goes on over the list it started with; c is gone and skipped.
    EXPECT_EQ(Raise(1), (Calls{"a:1", "b:1"}));
    // b was still called above because it was alive, though already unsubscribed; from this raise
    // on the removals count.
    EXPECT_EQ(Raise(2), Calls{});
}

TEST_F(EventTest, ASubscriptionMadeDuringARaiseCountsFromTheNextRaise) {
    auto a = Make("a"), b = Make("b");
    a->hook = [&] { event.Subscribe<Listener>(b, &Listener::OnValue); };
    event.Subscribe<Listener>(a, &Listener::RunHook);
    EXPECT_EQ(Raise(1), (Calls{"a:1"}));
    // Emptied so that the second raise does not subscribe b once more.
    a->hook = [] {};
    EXPECT_EQ(Raise(2), (Calls{"a:2", "b:2"}));
}

}  // namespace
