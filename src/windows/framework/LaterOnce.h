#pragma once
// Work asked for any number of times while the events are handled, run once after them: a burst of
// the display's news puts the windows in order once. The owner holds it, as the context of the run:
// freed first, it runs nothing. Event thread only.

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

class CLaterOnce {
public:
    CLaterOnce(QObject& owner, std::function<void()> work) : fOwner(&owner), fWork(std::move(work)) {}
    CLaterOnce(const CLaterOnce&) = delete;
    CLaterOnce& operator=(const CLaterOnce&) = delete;

    void Ask() {
        if (fAsked)
            return;
        fAsked = true;
        QTimer::singleShot(0, fOwner, [this] {
            fAsked = false;
            fWork();
        });
    }

private:
    QObject* fOwner;
    std::function<void()> fWork;
    bool fAsked = false;
};
