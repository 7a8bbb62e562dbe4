// SPDX-License-Identifier: MIT
#include "CQtAboutDlg.h"

#include <QLabel>

#include "CDialogLayout.h"
#include "Texts.h"

CQtAboutDlg::CQtAboutDlg(QWidget* pParent) : QDialog(pParent)
{
    const CDialogControls controls = CDialogLayout().Build(*this, QtUi::kAboutBox);
    controls.Find(IDOK)->setFocus();
    ReadVersionWithName();
}

int CQtAboutDlg::DoModal()
{
    return exec();
}

void CQtAboutDlg::ReadVersionWithName()
{
    // Opening a dialog, Orca reads only its lines of three words or more,
    // and the version line has two: the name line carries it.
    const QString name = QString::fromUtf8(TXT_ABOUT_NAME);
    for (QLabel* pLabel : findChildren<QLabel*>()) {
        if (pLabel->text() == name)
            pLabel->setAccessibleName(QString::fromUtf8(TXT_READ_ABOUT_NAME)
                                          .arg(name, QString::fromUtf8(TXT_ABOUT_VERSION)));
    }
}
