#include "binding/devices/device_listing.h"

#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "binding/clivelib.h"

QList<ZenuAudioDevice> DeviceListing::Named(int mode, const QString& name) const {
    if (mode < 0 || mode > 1) return {};
    const auto it = named[mode].constFind(name);
    if (it == named[mode].constEnd()) return {};
    return {*it};
}

struct DeviceLister::State {
    std::mutex lock;
    std::condition_variable wake;
    DeviceLister* owner = nullptr;   // null once the lister is gone
    ListFunction list;
    QString wanted;   // the waiting request's text
    int wantedNumber = 0;   // 0: nothing waits
    bool quit = false;
};

DeviceListing DeviceLister::List(const ListFunction& list, const QString& text) {
    DeviceListing listing;
    listing.interfaceText = text;
    for (int mode = 0; mode < 2; ++mode) listing.devices[mode] = list(mode, text, QString());
    if (!IsLayerInterface(text) && text != kInterfaceAsio) return listing;
    for (int mode = 0; mode < 2; ++mode) {
        for (const ZenuAudioDevice& d : listing.devices[mode]) {
            if (listing.named[mode].contains(d.name)) continue;
            if (IsLayerInterface(text)) {
                // The layers' listing by name is the first entry of that name in the
                // whole list: no second round to the server.
                listing.named[mode].insert(d.name, d);
            } else {
                // A JACK server's ports come from a probe of that server.
                const QList<ZenuAudioDevice> one = list(mode, text, d.name);
                if (!one.isEmpty()) listing.named[mode].insert(d.name, one.first());
            }
        }
    }
    return listing;
}

DeviceLister::DeviceLister(ListFunction list, QObject* parent)
    : QObject(parent), state_(std::make_shared<State>()) {
    state_->owner = this;
    state_->list = list ? std::move(list) : [](int mode, const QString& text, const QString& name) {
        return CLiveLib::ListAudioDevices(mode, text, name);
    };
    std::shared_ptr<State> state = state_;
    std::thread([state] {
        std::unique_lock<std::mutex> g(state->lock);
        for (;;) {
            state->wake.wait(g, [&] { return state->quit || state->wantedNumber != 0; });
            if (state->quit) return;
            const QString text = state->wanted;
            const int number = state->wantedNumber;
            state->wantedNumber = 0;
            g.unlock();
            DeviceListing listing = List(state->list, text);
            listing.request = number;
            g.lock();
            // Posted under the lock: the lister cannot go between the check and the post,
            // and a post to a lister that goes later is dropped with it.
            if (DeviceLister* owner = state->owner)
                QMetaObject::invokeMethod(
                    owner, [owner, listing] { emit owner->Listed(listing); }, Qt::QueuedConnection);
        }
    }).detach();
}

DeviceLister::~DeviceLister() {
    std::lock_guard<std::mutex> g(state_->lock);
    state_->owner = nullptr;
    state_->quit = true;
    state_->wake.notify_all();
    // The worker holds the state; a listing that waits on a stopped server ends on
    // its own once the server answers or the connection fails.
}

int DeviceLister::Request(const QString& interfaceText) {
    static int counter = 0;
    const int number = ++counter;
    {
        std::lock_guard<std::mutex> g(state_->lock);
        state_->wanted = interfaceText;
        state_->wantedNumber = number;
    }
    state_->wake.notify_all();
    return number;
}
