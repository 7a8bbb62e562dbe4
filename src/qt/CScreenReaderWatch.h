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
// still off, connects the bridge and switches it on, as Qt does when it
// finds accessibility on at its start. The bridge and its connection are
// objects of Qt's own that nothing public reaches: they are found among
// the objects made while the watch was being set up, and asked by the
// names of their slots, so that a Qt made otherwise finds nothing and the
// game goes on as before. Nothing is made for accessibility before a
// reader asks.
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
    void OnBusAddress(const QString& strAddress);

private:
    // Qt's connection to the accessibility bus, and its bridge.
    QPointer<QObject> m_pConnection;
    QPointer<QObject> m_pBridge;
};
