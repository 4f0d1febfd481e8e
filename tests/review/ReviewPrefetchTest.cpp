#include "review/ReviewPrefetch.h"

#include "imaging/Offscreen.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The path is made up, since the decoder here opens no file. Name, room and `changed` can be
// varied to get a key that does not match.
tPrefetchKey prefetchKeyOf(const std::string& name, Point room = Point{600, 800}) {
    tPrefetchKey key;
    key.file = "/sitting/" + name;
    key.bytes = 1000;
    key.changed = 1;
    key.room = room;
    return key;
}

// A decoder that notes what it decodes and, while held, stops before each decode until let go.
class CHeldDecoder {
public:
    // Notes the name before it waits, so that WaitForStarts() can see a decode that is still held.
    vorn::tOwnedOffscreen operator()(const tPrefetchKey& key) {
        std::unique_lock lock(fMutex);
        fStarted.push_back(key.file.filename().string());
        fChanged.notify_all();
        // Waiting gives the mutex up; otherwise LetGo(), Started() and WaitForStarts() would block
        // for as long as a decode is held. When nothing is held this passes straight through.
        fChanged.wait(lock, [&] { return !fHeld; });
        const Rect bounds{0, 0, 4, 6};
        return vorn::tOwnedOffscreen(myNewGWorld(&bounds));
    }
    void Hold() {
        const std::lock_guard lock(fMutex);
        fHeld = true;
    }
    void LetGo() {
        {
            const std::lock_guard lock(fMutex);
            fHeld = false;
        }
        // Wakes all waiters, as held decodes and WaitForStarts() share this one condition
        // variable.
        fChanged.notify_all();
    }
    // Waits until `count` decodes have begun; false after a generous limit.
    bool WaitForStarts(size_t count) {
        std::unique_lock lock(fMutex);
        return fChanged.wait_for(lock, 10s, [&] { return fStarted.size() >= count; });
    }
    std::vector<std::string> Started() {
        const std::lock_guard lock(fMutex);
        return fStarted;
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    std::vector<std::string> fStarted;
    bool fHeld = false;
};

bool prefetchWaitUntilIdle(const CReviewPrefetch& prefetch) {
    return vorn::test::eventually([&prefetch] { return !prefetch.IsBusy(); });
}

TEST(ReviewPrefetch, ServesTheWishedPicturesAndDecodesEachOnce) {
    CHeldDecoder decoder;
    // The lambda refers to the decoder, which is therefore declared first: locals are destroyed in
    // reverse order, so the decoder outlives the prefetch that calls it.
    CReviewPrefetch prefetch([&](const tPrefetchKey& key) { return decoder(key); });
    prefetch.Want({prefetchKeyOf("3.jpg"), prefetchKeyOf("4.jpg")});
    ASSERT_TRUE(prefetchWaitUntilIdle(prefetch));
    EXPECT_EQ(decoder.Started(), (std::vector<std::string>{"3.jpg", "4.jpg"})) << "the most wanted first";

    vorn::tOwnedOffscreen served = prefetch.TakeReady(prefetchKeyOf("3.jpg"));
    ASSERT_TRUE(served);
    EXPECT_TRUE(prefetch.Holds(prefetchKeyOf("3.jpg"))) << "a copy goes out; the picture stays for a step back";
    EXPECT_EQ(prefetch.ServedCount(), 1);

    // The same wish again, in another order: nothing is decoded twice.
    prefetch.Want({prefetchKeyOf("4.jpg"), prefetchKeyOf("3.jpg")});
    ASSERT_TRUE(prefetchWaitUntilIdle(prefetch));
    EXPECT_EQ(decoder.Started().size(), 2u);

    // Not wished for, or for another view size, or the file written again: nothing to serve.
    EXPECT_FALSE(prefetch.TakeReady(prefetchKeyOf("5.jpg")));
    EXPECT_FALSE(prefetch.Take(prefetchKeyOf("3.jpg", Point{300, 400})));
    tPrefetchKey rewritten = prefetchKeyOf("3.jpg");
    rewritten.changed = 2;
    EXPECT_FALSE(prefetch.TakeReady(rewritten));
}

TEST(ReviewPrefetch, ANewWishDropsWhatIsNoLongerWantedAndNeverDecodesIt) {
    CHeldDecoder decoder;
    decoder.Hold();
    CReviewPrefetch prefetch([&](const tPrefetchKey& key) { return decoder(key); });
    // Stepping right from 2: 3 and 4 ahead, 1 behind.
    prefetch.Want({prefetchKeyOf("3.jpg"), prefetchKeyOf("4.jpg"), prefetchKeyOf("1.jpg")});
    // Makes sure that 3 is under way before the wish changes. If the second wish came sooner,
    // decoding could begin with 1 and the order checked below would not hold.
    ASSERT_TRUE(decoder.WaitForStarts(1));
    // The operator turns back before 3 is done: 1 and 0 ahead now, 3 behind.
    prefetch.Want({prefetchKeyOf("1.jpg"), prefetchKeyOf("0.jpg"), prefetchKeyOf("3.jpg")});
    decoder.LetGo();
    ASSERT_TRUE(prefetchWaitUntilIdle(prefetch));
    EXPECT_EQ(decoder.Started(), (std::vector<std::string>{"3.jpg", "1.jpg", "0.jpg"}))
        << "4 was dropped before its decode began";
    EXPECT_TRUE(prefetch.Holds(prefetchKeyOf("3.jpg"))) << "the decode under way still wished for is kept";

    // A decode under way whose picture is no longer wished for is dropped when it ends.
    decoder.Hold();
    prefetch.Want({prefetchKeyOf("7.jpg")});
    // 3, 1 and 0 have started by now, so the fourth start is that of 7.
    ASSERT_TRUE(decoder.WaitForStarts(4));
    prefetch.Want({prefetchKeyOf("1.jpg")});
    decoder.LetGo();
    ASSERT_TRUE(prefetchWaitUntilIdle(prefetch));
    EXPECT_FALSE(prefetch.Holds(prefetchKeyOf("7.jpg")));
    EXPECT_FALSE(prefetch.Holds(prefetchKeyOf("3.jpg")));
    EXPECT_TRUE(prefetch.Holds(prefetchKeyOf("1.jpg")));
}

// TakeReady() answers at once with what is there, while Take() waits for a decode already under
// way. Offer() brings in a picture from outside, which is kept only if the current wish names it.
TEST(ReviewPrefetch, TakeWaitsForTheDecodeUnderWayAndOfferKeepsAPictureDecodedElsewhere) {
    CHeldDecoder decoder;
    decoder.Hold();
    CReviewPrefetch prefetch([&](const tPrefetchKey& key) { return decoder(key); });
    prefetch.Want({prefetchKeyOf("3.jpg"), prefetchKeyOf("2.jpg")});
    ASSERT_TRUE(decoder.WaitForStarts(1));
    EXPECT_FALSE(prefetch.TakeReady(prefetchKeyOf("3.jpg"))) << "not ready yet";
    // Take() blocks this thread, so another one has to let the decoder go. The pause gives Take()
    // time to start waiting first.
    std::thread lettingGo([&] {
        std::this_thread::sleep_for(20ms);
        decoder.LetGo();
    });
    EXPECT_TRUE(prefetch.Take(prefetchKeyOf("3.jpg"))) << "waited for, not decoded a second time";
    // A std::thread must be joined before it is destroyed, or the program is terminated.
    lettingGo.join();

    const Rect bounds{0, 0, 2, 2};
    const vorn::tOwnedOffscreen elsewhere(myNewGWorld(&bounds));
    prefetch.Want({prefetchKeyOf("9.jpg")});
    prefetch.Offer(prefetchKeyOf("8.jpg"), elsewhere.get());
    EXPECT_FALSE(prefetch.Holds(prefetchKeyOf("8.jpg"))) << "not wished for";
    ASSERT_TRUE(prefetchWaitUntilIdle(prefetch));
    // Held again, so that a decode of 8 cannot finish before the picture is offered.
    decoder.Hold();
    prefetch.Want({prefetchKeyOf("8.jpg"), prefetchKeyOf("9.jpg")});
    prefetch.Offer(prefetchKeyOf("8.jpg"), elsewhere.get());
    decoder.LetGo();
    ASSERT_TRUE(prefetchWaitUntilIdle(prefetch));
    EXPECT_TRUE(prefetch.Holds(prefetchKeyOf("8.jpg")));
    const std::vector<std::string> started = decoder.Started();
    // Only 9 is counted. Whether a decode of 8 or 2 began before the wish or the offer overtook it
    // depends on the threads, so the whole list cannot be compared.
    EXPECT_EQ(std::count(started.begin(), started.end(), "9.jpg"), 1) << "kept across the wishes";
}

} // namespace
