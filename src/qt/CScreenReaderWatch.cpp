// SPDX-License-Identifier: MIT
#include "CScreenReaderWatch.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QThread>
#include <algorithm>
#include <cstring>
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
QThread* s_pMainThread = nullptr;
// The objects made on the main thread while noting, and still there.
std::vector<QObject*>* s_pNoted = nullptr;

void OnObjectAdded(QObject* pObject)
{
    if (s_pNoted && QThread::currentThread() == s_pMainThread)
        s_pNoted->push_back(pObject);
    if (s_pNextAdd)
        s_pNextAdd(pObject);
}

void OnObjectRemoved(QObject* pObject)
{
    if (s_pNoted && QThread::currentThread() == s_pMainThread)
        s_pNoted->erase(std::remove(s_pNoted->begin(), s_pNoted->end(), pObject), s_pNoted->end());
    if (s_pNextRemove)
        s_pNextRemove(pObject);
}

}  // namespace

void CScreenReaderWatch::NoteQtObjects()
{
    if (s_pNoted)
        return;
    s_pMainThread = QThread::currentThread();
    s_pNoted = new std::vector<QObject*>;
    s_pNextAdd = reinterpret_cast<ObjectHook>(qtHookData[kAddObjectHook]);
    s_pNextRemove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveObjectHook]);
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&OnObjectAdded);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&OnObjectRemoved);
}

bool CScreenReaderWatch::Start()
{
    if (!s_pNoted)
        return false;
    // Qt makes its bridge the first time anyone asks whether accessibility
    // is on; this makes sure that happened while noting.
    QAccessible::isActive();
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(s_pNextAdd);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(s_pNextRemove);
    for (QObject* pObject : *s_pNoted) {
        if (std::strcmp(pObject->metaObject()->className(), "DBusConnection") == 0 &&
            pObject->metaObject()->indexOfMethod("serviceRegistered()") >= 0) {
            m_pConnection = pObject;
            break;
        }
    }
    delete s_pNoted;
    s_pNoted = nullptr;
    if (!m_pConnection)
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
        !m_pConnection)
        return;
    const bool bOn = changed.value(QStringLiteral("ScreenReaderEnabled")).toBool() ||
                     changed.value(QStringLiteral("IsEnabled")).toBool();
    if (bOn)
        QMetaObject::invokeMethod(m_pConnection, "serviceRegistered", Qt::QueuedConnection);
}
