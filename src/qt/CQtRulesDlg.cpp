// SPDX-License-Identifier: MIT
#include "CQtRulesDlg.h"

#include <QPlainTextEdit>
#include <QString>

#include "CDialogLayout.h"

CQtRulesDlg::CQtRulesDlg(QWidget* pParent) : QDialog(pParent)
{
    const CDialogControls controls = CDialogLayout().Build(*this, QtUi::kRules);
    m_pText = controls.Get<QPlainTextEdit>(IDC_RULES_TEXT);
}

int CQtRulesDlg::DoModal()
{
    m_pText->setPlainText(QString::fromStdString(m_strText));
    // The text first, so a screen reader starts reading it; Enter still
    // reaches the default OK.
    m_pText->setFocus();
    return exec();
}
