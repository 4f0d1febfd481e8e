#pragma once
// How the framework frees an object that an event may still be running in: a window's widget
// closed by its own button, menu item, key or timer (Views.cpp). Inside an event the object is
// held until the outermost event handled is over and then handed to Qt's deferred delete, which
// frees it once Qt's loop has the delivering event back; outside an event it is freed at once.

class QObject;

void deleteAfterEvent(QObject* object);
