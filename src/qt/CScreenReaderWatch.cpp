// SPDX-License-Identifier: MIT
#include "CScreenReaderWatch.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

// Qt's hooks for tools that follow its objects: slot 3 is called as each
// QObject is made, slot 4 as each goes.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;
using ObjectHook = void (*)(QObject*);

// What the hooks held before ours, to be called on and restored.
ObjectHook s_pNextAdd = nullptr;
ObjectHook s_pNextRemove = nullptr;
// Compared without Qt: asking Qt for the thread may make an object, which
// would come back here.
std::thread::id s_mainThread;
// The objects made on the main thread while noting, and still there.
std::vector<QObject*>* s_pNoted = nullptr;

void OnObjectAdded(QObject* pObject)
{
    if (s_pNoted && std::this_thread::get_id() == s_mainThread)
        s_pNoted->push_back(pObject);
    if (s_pNextAdd)
        s_pNextAdd(pObject);
}

void OnObjectRemoved(QObject* pObject)
{
    if (s_pNoted && std::this_thread::get_id() == s_mainThread)
        s_pNoted->erase(std::remove(s_pNoted->begin(), s_pNoted->end(), pObject), s_pNoted->end());
    if (s_pNextRemove)
        s_pNextRemove(pObject);
}

}  // namespace

void CScreenReaderWatch::NoteQtObjects()
{
    if (s_pNoted)
        return;
    s_mainThread = std::this_thread::get_id();
    s_pNoted = new std::vector<QObject*>;
    s_pNextAdd = reinterpret_cast<ObjectHook>(qtHookData[kAddObjectHook]);
    s_pNextRemove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveObjectHook]);
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&OnObjectAdded);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&OnObjectRemoved);
}

namespace {

// The noted object of Qt's class className that has method, or null.
QObject* FindNoted(const char* pClassName, const char* pMethod)
{
    for (QObject* pObject : *s_pNoted) {
        const QMetaObject* pMeta = pObject->metaObject();
        if (std::strcmp(pMeta->className(), pClassName) == 0 && pMeta->indexOfMethod(pMethod) >= 0)
            return pObject;
    }
    return nullptr;
}

}  // namespace

bool CScreenReaderWatch::Start()
{
    if (!s_pNoted)
        return false;
    // Qt makes its bridge the first time anyone asks whether accessibility
    // is on; this makes sure that happened while noting.
    QAccessible::isActive();
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(s_pNextAdd);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(s_pNextRemove);
    m_pConnection = FindNoted("DBusConnection", "connectA11yBus(QString)");
    m_pBridge = FindNoted("QSpiAccessibleBridge", "enabledChanged(bool)");
    delete s_pNoted;
    s_pNoted = nullptr;
    if (!m_pConnection || !m_pBridge)
        return false;
    return QDBusConnection::sessionBus().connect(
        QString(), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this,
        SLOT(OnStatusChanged(QString, QVariantMap, QStringList)));
}

void CScreenReaderWatch::OnStatusChanged(const QString& strInterface, const QVariantMap& changed,
                                         const QStringList&)
{
    if (strInterface != QLatin1String("org.a11y.Status") || QAccessible::isActive() ||
        !m_pConnection || !m_pBridge)
        return;
    // A screen reader that starts turns IsEnabled on; the desktop's own
    // switch for one turns ScreenReaderEnabled on. Qt follows only the
    // second, and only at its start.
    if (!changed.value(QStringLiteral("ScreenReaderEnabled")).toBool() &&
        !changed.value(QStringLiteral("IsEnabled")).toBool())
        return;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    QDBusConnection::sessionBus().callWithCallback(call, this, SLOT(OnBusAddress(QString)));
}

void CScreenReaderWatch::OnBusAddress(const QString& strAddress)
{
    if (strAddress.isEmpty() || QAccessible::isActive() || !m_pConnection || !m_pBridge)
        return;
    // What Qt's bridge does itself when it finds accessibility on at its
    // start: connect to the accessibility bus, then switch on.
    QMetaObject::invokeMethod(m_pConnection, "connectA11yBus", Q_ARG(QString, strAddress));
    QMetaObject::invokeMethod(m_pBridge, "enabledChanged", Q_ARG(bool, true));
}
