// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

// Makes the game readable when a screen reader starts after it. Qt asks
// whether the desktop's accessibility is on only when it starts (or when
// the accessibility bus first appears): a game started on a desktop whose
// bus is up but whose accessibility is off stays invisible to a reader
// started later. The bus launcher tells every change of org.a11y.Status;
// this follows them and, when accessibility comes on and Qt's bridge is
// still off, asks the bridge's connection to look again, as it does when
// the bus appears. That connection is an object of Qt's own that nothing
// public reaches: it is found among the objects made while the watch was
// being set up. Nothing is made for accessibility before a reader asks.
class CScreenReaderWatch : public QObject {
    Q_OBJECT

public:
    // Before QApplication: notes the objects Qt makes from now on, until Start.
    static void NoteQtObjects();
    // After the main window is made: stops noting, finds the bridge's
    // connection and follows the launcher's changes on the session bus.
    // False when there is nothing to follow (no session bus, or Qt's
    // bridge is made otherwise than this knows).
    bool Start();

private slots:
    void OnStatusChanged(const QString& strInterface, const QVariantMap& changed,
                         const QStringList& invalidated);

private:
    QPointer<QObject> m_pConnection;
};
