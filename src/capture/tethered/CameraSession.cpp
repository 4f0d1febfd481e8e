/*
 * Keeps slow camera calls off the caller's thread. Public methods queue jobs, and one worker
 * thread runs them in order and listens for new pictures between them. Results go into a list of
 * reports that the caller collects with takeReports. Both sides share one state block under one
 * mutex, which is not held while the camera is being called, so the caller can always look at the
 * state or queue more work. The worker owns a share of that block, which lets a session close even
 * while a call hangs.
 */
#include "capture/tethered/CameraSession.h"

#include "capture/tethered/DeliveryFile.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vorn::tethered {

namespace {

// How long the worker listens for the camera's news between requests.
constexpr std::chrono::milliseconds kListen{100};
// How long a closing session waits for a worker still in a call before leaving it.
constexpr std::chrono::seconds kClosingWait{3};

using Clock = std::chrono::steady_clock;

} // namespace

// The mutex guards everything here except the backend, which only the worker calls. `work` wakes
// the worker; `reported` wakes callers waiting for a report and the destructor waiting for the
// end.
struct CCameraSession::tShared {
    std::unique_ptr<MCameraBackend> backend;
    mutable std::mutex mutex;
    std::condition_variable work;
    std::condition_variable reported;
    std::deque<std::function<void()>> jobs;
    std::vector<tCameraReport> reports;
    std::optional<Clock::time_point> callSince;
    bool stop = false;
    bool ended = false;
    bool connected = false;
    bool connecting = false;

    void post(tCameraReport report) {
        std::lock_guard lock(mutex);
        postLocked(std::move(report));
    }
    // The same with `mutex` held.
    void postLocked(tCameraReport report) {
        if (report.kind == tReportKind::disconnected) {
            // Several requests may fail on the same lost camera. The first one clears `connected`,
            // so the later ones add no second disconnect report.
            if (!connected)
                return; // said once
            connected = false;
        }
        reports.push_back(std::move(report));
        reported.notify_all();
    }

    // Runs one backend call, timed for stalled().
    template <class Call> auto call(Call&& body) {
        {
            std::lock_guard lock(mutex);
            callSince = Clock::now();
        }
        // The camera is called without the lock, otherwise stalled() and takeReports() would block
        // for as long as the camera does. The result is stored before the timer is cleared, so the
        // body must return a value.
        auto result = body(*backend);
        std::lock_guard lock(mutex);
        callSince.reset();
        return result;
    }

    void lostCamera(tCameraStatus status) {
        if (status != tCameraStatus::notConnected)
            return;
        tCameraReport report;
        report.kind = tReportKind::disconnected;
        report.status = status;
        post(std::move(report));
    }

    void run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                // While connected this does not wait at all, because waitForEvents below does the
                // waiting, up to 100 ms. Without a camera the worker sleeps here instead, and a
                // new job or stop wakes it early.
                work.wait_for(lock, connected ? std::chrono::milliseconds(0) : kListen,
                              [this] { return stop || !jobs.empty(); });
                // Stop is tested before the queue, so requests that have not started when the
                // session closes are dropped.
                if (stop)
                    break;
                if (!jobs.empty()) {
                    job = std::move(jobs.front());
                    jobs.pop_front();
                }
            }
            // One job runs per round and the loop starts over, so the camera is listened to only
            // when the queue is empty. A job queued during listening waits until that call
            // returns.
            if (job) {
                job();
                continue;
            }
            if (!isConnected())
                continue;
            std::vector<tCameraItem> added;
            const tCameraStatus status =
                call([&](MCameraBackend& camera) { return camera.waitForEvents(kListen, added); });
            // Pictures are reported before a lost connection, so those found by the same call
            // still reach the caller ahead of the disconnect.
            for (const tCameraItem& item : added) {
                tCameraReport report;
                report.kind = tReportKind::pictureAdded;
                report.item = item;
                post(std::move(report));
            }
            lostCamera(status);
        }
        // The 0 is there only because call() needs a result to return.
        call([](MCameraBackend& camera) {
            camera.close();
            return 0;
        });
        std::lock_guard lock(mutex);
        // Set last, after the backend has closed, since the destructor takes it to mean that the
        // worker is finished with the camera.
        ended = true;
        reported.notify_all();
    }

    bool isConnected() const {
        std::lock_guard lock(mutex);
        return connected;
    }

    // Runs a request's backend call and posts its report: `ok` when the camera took it, else `failed`.
    void answer(tCameraReport report, tReportKind ok, tReportKind failed,
                const std::function<tCameraStatus(MCameraBackend&, tCameraReport&)>& body) {
        report.status = call([&](MCameraBackend& camera) { return body(camera, report); });
        report.kind = report.status == tCameraStatus::ok ? ok : failed;
        // The status is copied because the report is moved away in the next step. A lost camera
        // thus gives two reports in order: the failed request, then the disconnect.
        const tCameraStatus status = report.status;
        post(std::move(report));
        lostCamera(status);
    }

    void queue(std::function<void()> job) {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        work.notify_all();
    }
};

CCameraSession::CCameraSession(std::unique_ptr<MCameraBackend> backend) : fShared(std::make_shared<tShared>()) {
    fShared->backend = std::move(backend);
    // The thread is detached and holds its own share of the state, so the state outlives the
    // session if the worker is still inside a call.
    std::thread([shared = fShared] { shared->run(); }).detach();
}

CCameraSession::~CCameraSession() {
    std::unique_lock lock(fShared->mutex);
    // The wait releases the mutex, which the worker needs in order to see stop and set ended.
    fShared->stop = true;
    fShared->work.notify_all();
    // The worker holds the shared state: one that does not end in time ends later on its own.
    fShared->reported.wait_for(lock, kClosingWait, [this] { return fShared->ended; });
}

void CCameraSession::connect() {
    {
        // The flag turns away a second connect while one is queued or running. The block ends
        // before queue() is called, because queue() locks the same mutex, which is not recursive.
        std::lock_guard lock(fShared->mutex);
        if (fShared->connecting)
            return;
        fShared->connecting = true;
    }
    // Jobs hold a plain pointer: they run on the worker, which keeps the state alive. A shared
    // pointer stored in the state's own queue would form a cycle, and jobs dropped at closing
    // would keep the state from being freed.
    fShared->queue([shared = fShared.get()] {
        const tCameraStatus status = shared->call([](MCameraBackend& camera) { return camera.open(); });
        tCameraReport report;
        report.status = status;
        if (status == tCameraStatus::ok) {
            report.kind = tReportKind::connected;
            report.model = shared->call([](MCameraBackend& camera) { return camera.model(); });
            report.legacy = shared->call([](MCameraBackend& camera) { return camera.legacy(); });
        } else {
            report.kind = tReportKind::connectFailed;
        }
        // The state and its report change at once: whoever sees the camera connected finds the
        // report that says so among the reports to take.
        std::lock_guard lock(shared->mutex);
        shared->connecting = false;
        shared->connected = status == tCameraStatus::ok;
        // post() would lock the mutex already held here and deadlock.
        shared->postLocked(std::move(report));
    });
}

void CCameraSession::capture() {
    fShared->queue([shared = fShared.get()] {
        const tCameraStatus status = shared->call([](MCameraBackend& camera) { return camera.capture(); });
        // Success is not reported here; the picture itself arrives later as a pictureAdded report
        // from the listening loop.
        if (status == tCameraStatus::ok)
            return;
        tCameraReport report;
        report.kind = tReportKind::captureFailed;
        report.status = status;
        shared->post(std::move(report));
        shared->lostCamera(status);
    });
}

void CCameraSession::download(const tCameraItem& item, const std::filesystem::path& file) {
    // The item and path are copied, since the job runs after this method has returned.
    fShared->queue([shared = fShared.get(), item, file] {
        CDeliveryFile delivery(file, item.size);
        // Starts as failed, so that a delivery file that is not usable is reported as a failed
        // download without asking the camera.
        tCameraStatus status = tCameraStatus::failed;
        if (delivery.ok())
            status = shared->call([&](MCameraBackend& camera) {
                return camera.download(item, [&](std::uint64_t offset, const char* data, std::size_t length) {
                    // A false from append goes back to the backend and stops the transfer.
                    return delivery.append(offset, data, length);
                });
            });
        tCameraReport report;
        report.item = item;
        report.file = file;
        // finish() is tried only after a complete transfer. If it fails, the camera's status is
        // still ok, so the report's status is changed to failed below.
        if (status == tCameraStatus::ok && delivery.finish()) {
            report.kind = tReportKind::downloaded;
        } else {
            delivery.discard();
            report.kind = tReportKind::downloadFailed;
            report.status = status == tCameraStatus::ok ? tCameraStatus::failed : status;
            report.message = delivery.error();
        }
        shared->post(std::move(report));
        // Takes the camera's own status, so trouble with the file alone does not count as a lost
        // connection.
        shared->lostCamera(status);
    });
}

void CCameraSession::readSetting(tCameraSetting setting) {
    fShared->queue([shared = fShared.get(), setting] {
        tCameraReport report;
        report.setting = setting;
        shared->answer(
            std::move(report), tReportKind::settingRead, tReportKind::settingFailed,
            [](MCameraBackend& camera, tCameraReport& r) { return camera.readSetting(r.setting, r.choices); });
    });
}

void CCameraSession::writeSetting(tCameraSetting setting, int choice) {
    fShared->queue([shared = fShared.get(), setting, choice] {
        tCameraReport report;
        report.setting = setting;
        // The report carries the choice back, so the listener can tell which value was written.
        report.choices.current = choice;
        shared->answer(
            std::move(report), tReportKind::settingWritten, tReportKind::settingFailed,
            [choice](MCameraBackend& camera, tCameraReport& r) { return camera.writeSetting(r.setting, choice); });
    });
}

void CCameraSession::readCodes(tCameraSetting setting) {
    fShared->queue([shared = fShared.get(), setting] {
        tCameraReport report;
        report.setting = setting;
        shared->answer(std::move(report), tReportKind::codesRead, tReportKind::codeFailed,
                       [](MCameraBackend& camera, tCameraReport& r) { return camera.readCodes(r.setting, r.codes); });
    });
}

void CCameraSession::writeCode(tCameraSetting setting, std::int32_t code) {
    fShared->queue([shared = fShared.get(), setting, code] {
        tCameraReport report;
        report.setting = setting;
        // Sent back in the report like the choice in writeSetting; CCameraControls looks the code
        // up in its list.
        report.codes.current = code;
        shared->answer(std::move(report), tReportKind::codeWritten, tReportKind::codeFailed,
                       [code](MCameraBackend& camera, tCameraReport& r) { return camera.writeCode(r.setting, code); });
    });
}

void CCameraSession::writeFineTune(tFineTunePreset preset, int value) {
    // The value is passed on as given; CCameraControls::FineTune limits it before calling.
    fShared->queue([shared = fShared.get(), preset, value] {
        tCameraReport report;
        report.preset = preset;
        report.value = value;
        shared->answer(
            std::move(report), tReportKind::fineTuneWritten, tReportKind::fineTuneFailed,
            [](MCameraBackend& camera, tCameraReport& r) { return camera.writeFineTune(r.preset, r.value); });
    });
}

std::vector<tCameraReport> CCameraSession::takeReports() {
    std::lock_guard lock(fShared->mutex);
    // Empties the list in the same locked step, so each report is handed out once, in the order
    // posted.
    return std::exchange(fShared->reports, {});
}

bool CCameraSession::waitForReport(std::chrono::milliseconds limit) {
    std::unique_lock lock(fShared->mutex);
    // Returns at once if reports are already waiting, and leaves them for takeReports. The
    // condition is needed because `reported` is also signalled when the worker ends.
    return fShared->reported.wait_for(lock, limit, [this] { return !fShared->reports.empty(); });
}

bool CCameraSession::connected() const {
    std::lock_guard lock(fShared->mutex);
    return fShared->connected;
}

bool CCameraSession::connecting() const {
    std::lock_guard lock(fShared->mutex);
    return fShared->connecting;
}

bool CCameraSession::stalled(std::chrono::steady_clock::duration limit) const {
    std::lock_guard lock(fShared->mutex);
    // False when no call is running. Listening is timed too and may take 100 ms, so a limit below
    // that could be passed by an idle camera.
    return fShared->callSince && Clock::now() - *fShared->callSince > limit;
}

} // namespace vorn::tethered
