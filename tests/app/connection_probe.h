#pragma once
// Reads a sender's live connections: whether `signal` of `sender` reaches `slot` of
// `receiver` (a pointer-to-member connection), and with which connection type. Qt
// keeps that only in its private connection lists. GUI thread only.

#include <QMetaMethod>
#include <QObject>
#include <QtCore/private/qobject_p.h>

#include <optional>

namespace zat {

// The connection type of the first matching connection; none when there is none.
template <class S, class SignalFn, class R, class SlotFn>
std::optional<Qt::ConnectionType> ConnectionType(const S* sender, SignalFn signal, const R* receiver,
                                                 SlotFn slot) {
    if (!sender || !receiver) return std::nullopt;
    const QMetaMethod method = QMetaMethod::fromSignal(signal);
    auto* d = QObjectPrivate::get(const_cast<S*>(sender));
    const int index = d->signalIndex(method.methodSignature().constData());
    QObjectPrivate::ConnectionData* data = d->connections.loadRelaxed();
    if (index < 0 || !data) return std::nullopt;
    QObjectPrivate::SignalVector* vector = data->signalVector.loadRelaxed();
    if (!vector || index >= vector->count()) return std::nullopt;
    for (QObjectPrivate::Connection* c = vector->at(index).first.loadRelaxed(); c;
         c = c->nextConnectionList.loadRelaxed()) {
        if (c->receiver.loadRelaxed() != receiver || !c->isSlotObject) continue;
        SlotFn wanted = slot;
        if (c->slotObj->compare(reinterpret_cast<void**>(&wanted)))
            return Qt::ConnectionType(c->connectionType);
    }
    return std::nullopt;
}

}   // namespace zat
