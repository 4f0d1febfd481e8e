#pragma once
// Finding a helper object of our own among a widget's children. QObject::findChild<T*> matches by
// the meta-object, and a class without Q_OBJECT has its Qt base's: it would answer the first child
// of that base (a layout, another helper) as a T. These match by the C++ type.

#include <QObject>

template <class T> T* findOwnChild(const QObject& parent) {
    for (QObject* child : parent.children())
        if (auto* own = dynamic_cast<T*>(child))
            return own;
    return nullptr;
}
