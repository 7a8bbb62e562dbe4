// SPDX-License-Identifier: MIT
#include "CDialogLayout.h"

#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "CResources.h"
#include "CTitleBar.h"
#include "Texts.h"

namespace {

// The point size every dialog font gets, whichever family FindDialogFamily settles on.
const int kTemplatePointSize = 9;
// A line of text in vertical dialog units.
const int kLineUnits = 8;

// The templates' own font first; where it is missing, a Chinese sans-serif
// font, starting with the one the game's packages bring.
const char* const kDialogFamilies[] = {
    "SimSun",
    TXT_DIALOG_FONT,
    "WenQuanYi Micro Hei",
    "Noto Sans CJK SC",
    "Source Han Sans SC",
    "WenQuanYi Zen Hei",
    "Droid Sans Fallback",
};

// Takes the first entry of kDialogFamilies that the font database lists, with names compared
// without regard to case, so the array's order is the order of preference. Failing all of them, it
// takes the first family that writes Simplified Chinese, and an empty name when there is none,
// which leaves DialogFont on Qt's default family.
QString FindDialogFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const char* pName : kDialogFamilies) {
        const QString name = QString::fromUtf8(pName);
        if (families.contains(name, Qt::CaseInsensitive))
            return name;
    }
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    return chinese.isEmpty() ? QString() : chinese.front();
}

}  // namespace

// Both measures must be positive, since MapRect multiplies every coordinate by them and a zero
// would shrink each control to nothing; the assert checks this only in debug builds.
CDialogLayout::CDialogLayout(int nAvgCharWidth, int nCharHeight)
    : m_nAvgCharWidth(nAvgCharWidth), m_nCharHeight(nCharHeight)
{
    assert(nAvgCharWidth > 0 && nCharHeight > 0);
}

// Goes through the private metrics constructor so that one QFontMetrics of the dialog font gives
// both the average width and the height.
CDialogLayout::CDialogLayout() : CDialogLayout(QFontMetrics(DialogFont())) {}

CDialogLayout::CDialogLayout(const QFontMetrics& metrics)
    : CDialogLayout(AverageCharWidth(metrics), metrics.height())
{
}

// The sans-serif style hint steers Qt's own fallback when the family is empty or does not match an
// installed font.
QFont CDialogLayout::DialogFont()
{
    // Looked up once: no font comes or goes while the game runs.
    static const QString s_family = FindDialogFamily();
    QFont font;
    if (!s_family.isEmpty())
        font.setFamily(s_family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(kTemplatePointSize);
    return font;
}

// Dividing by 26 gives twice the average width, truncated; adding one and halving rounds half up.
// Example: an alphabet 390 px wide gives 390 / 26 = 15, then (15 + 1) / 2 = 8, where the true
// average is 7.5; at 364 px it is 14, then 7.
int CDialogLayout::AverageCharWidth(int nAlphabetWidth)
{
    return (nAlphabetWidth / 26 + 1) / 2;
}

int CDialogLayout::AverageCharWidth(const QFontMetrics& metrics)
{
    return AverageCharWidth(
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
}

// Works on magnitudes in 64 bits: half the divisor is added before dividing, which rounds half
// away from zero, and the sign is put back at the end. Example: MulDiv(3, 7, 2) is (21 + 1) / 2 =
// 11 for 10.5, and MulDiv(-3, 7, 2) is -11.
int CDialogLayout::MulDiv(int n, int nNumerator, int nDenominator)
{
    assert(nDenominator != 0);
    const std::int64_t product = static_cast<std::int64_t>(n) * nNumerator;
    // The sign is taken from the product and the denominator separately, because the division
    // below is done on magnitudes only.
    const bool bNegative = (product < 0) != (nDenominator < 0);
    const std::int64_t magnitude = std::llabs(product);
    const std::int64_t divisor = std::llabs(static_cast<std::int64_t>(nDenominator));
    const std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    return static_cast<int>(bNegative ? -quotient : quotient);
}

// Example with average width 7 and height 16: x = 10 and cx = 3 give left MulDiv(10, 7, 4) = 18
// and right MulDiv(13, 7, 4) = 23, so the width is 5. A control starting at x = 13 gets left 23,
// exactly where this one ends.
QRect CDialogLayout::MapRect(int x, int y, int cx, int cy) const
{
    const int left = MulDiv(x, m_nAvgCharWidth, 4);
    const int top = MulDiv(y, m_nCharHeight, 8);
    const int right = MulDiv(x + cx, m_nAvgCharWidth, 4);
    const int bottom = MulDiv(y + cy, m_nCharHeight, 8);
    return QRect(left, top, right - left, bottom - top);
}

// Measured from the origin, so the result can differ by a pixel from the width or height of the
// same size placed elsewhere by MapRect.
QSize CDialogLayout::MapSize(int cx, int cy) const
{
    return MapRect(0, 0, cx, cy).size();
}

// CustomizeWindowHint with only the title, system menu and close hints leaves no minimize or
// maximize box. The fixed size and the missing size grip keep the client area at the size computed
// from the units, which every control's placement assumes.
void CDialogLayout::SetUpDialog(QDialog& dlg, const QString& caption, int cx, int cy) const
{
    dlg.setWindowTitle(caption);
    dlg.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    dlg.setFont(DialogFont());
    dlg.setModal(true);
    dlg.setSizeGripEnabled(false);
    dlg.setFixedSize(MapSize(cx, cy));
}

// Build calls this once, after every control has been made.
void CDialogLayout::FinishDialog(QDialog& dlg)
{
    CTitleBar::FrameDialog(dlg);
}

void CDialogLayout::Place(QWidget& widget, int x, int y, int cx, int cy) const
{
    widget.setGeometry(MapRect(x, y, cx, cy));
}

// The label is a child of dlg and is deleted with it; the pointer is returned only for further
// setup.
QLabel* CDialogLayout::AddText(QDialog& dlg, const QString& text, int x, int y, int cx, int cy,
                               Qt::Alignment horizontal) const
{
    auto* pLabel = new QLabel(&dlg);
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setAlignment(horizontal | Qt::AlignTop);
    pLabel->setText(text);
    Place(*pLabel, x, y, cx, cy);
    return pLabel;
}

// Looks up the 32-pixel PNG for the icon id among the embedded resources. When the resource is
// absent or fails to load, the label shows an empty pixmap but still takes its 32 x 32 place.
QLabel* CDialogLayout::AddIcon(QDialog& dlg, int nIconId, int x, int y) const
{
    const int kIconPixels = 32;
    auto* pLabel = new QLabel(&dlg);
    QPixmap pixmap;
    if (const auto data = FindEmbeddedResource(CResourceType::Icon, nIconId, kIconPixels))
        pixmap.loadFromData(data->pData, static_cast<uint>(data->nSize), "PNG");
    pLabel->setPixmap(pixmap);
    pLabel->setGeometry(QRect(MapRect(x, y, 0, 0).topLeft(), QSize(kIconPixels, kIconPixels)));
    return pLabel;
}

QPushButton* CDialogLayout::AddButton(QDialog& dlg, const QString& text, int x, int y, int cx,
                                      int cy) const
{
    auto* pButton = new QPushButton(text, &dlg);
    Place(*pButton, x, y, cx, cy);
    return pButton;
}

QString CDialogLayout::OkText()
{
    return QString::fromUtf8(TXT_BUTTON_OK);
}

QFrame* CDialogLayout::AddEtched(QDialog& dlg, QFrame::Shape shape, int x, int y, int cx,
                                 int cy) const
{
    auto* pFrame = new QFrame(&dlg);
    pFrame->setFrameShape(shape);
    pFrame->setFrameShadow(QFrame::Sunken);
    Place(*pFrame, x, y, cx, cy);
    return pFrame;
}

// A linear search in the order the controls were added, so with a duplicate id the earliest
// control wins.
QWidget* CDialogControls::Find(int nId) const
{
    for (const auto& [nControlId, pWidget] : m_controls) {
        if (nControlId == nId)
            return pWidget;
    }
    return nullptr;
}

// Only a QLabel with non-empty text counts; any other widget before the field, or none, leaves the
// field without a name.
void CDialogLayout::LabelField(QWidget* pPrevious, QWidget& field)
{
    auto* pLabel = qobject_cast<QLabel*>(pPrevious);
    if (!pLabel || pLabel->text().isEmpty())
        return;
    pLabel->setBuddy(&field);
    field.setAccessibleName(pLabel->text());
}

// Each kind makes a child of dlg placed in dialog units. A new ControlKind needs its own case
// here, because pWidget is used without a check after the switch.
QWidget* CDialogLayout::AddControl(QDialog& dlg, const QtUi::Control& control) const
{
    using QtUi::ControlKind;
    const int x = control.x;
    const int y = control.y;
    const int cx = control.cx;
    const int cy = control.cy;
    QWidget* pWidget = nullptr;
    switch (control.kind) {
    case ControlKind::Text: {
        QLabel* pLabel = AddText(dlg, QString::fromUtf8(control.pText), x, y, cx, cy, control.align);
        // A text with room for more than one line wraps at words.
        pLabel->setWordWrap(cy >= 2 * kLineUnits);
        pWidget = pLabel;
        break;
    }
    case ControlKind::Icon:
        pWidget = AddIcon(dlg, control.nIcon, x, y);
        break;
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        QPushButton* pButton = AddButton(dlg, QString::fromUtf8(control.pText), x, y, cx, cy);
        pButton->setDefault(control.kind == ControlKind::DefaultButton);
        // Buttons with any other id get no connection here; their clicks are left to whoever holds
        // the controls that Build returns.
        if (control.nId == IDOK)
            QObject::connect(pButton, &QPushButton::clicked, &dlg, &QDialog::accept);
        else if (control.nId == IDCANCEL)
            QObject::connect(pButton, &QPushButton::clicked, &dlg, &QDialog::reject);
        pWidget = pButton;
        break;
    }
    case ControlKind::Edit:
        pWidget = new QLineEdit(&dlg);
        Place(*pWidget, x, y, cx, cy);
        break;
    case ControlKind::TextBox: {
        auto* pText = new QPlainTextEdit(&dlg);
        pText->setReadOnly(true);
        // Focusable and walkable by the arrows, so that a screen reader can
        // read it line by line; the caret stays unseen, so the box looks the
        // same focused or not.
        pText->setFocusPolicy(Qt::StrongFocus);
        pText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        pText->setCursorWidth(0);
        pText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pText->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // A read-only box shows the dialog's face, not the white of a field
        // that takes typing.
        QPalette palette = pText->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        pText->setPalette(palette);
        Place(*pText, x, y, cx, cy);
        pWidget = pText;
        break;
    }
    case ControlKind::Rule:
        pWidget = AddEtched(dlg, QFrame::HLine, x, y, cx, cy);
        break;
    case ControlKind::Frame:
        pWidget = AddEtched(dlg, QFrame::Box, x, y, cx, cy);
        break;
    }
    // The name is optional; when given, it lets findChild reach the widget as well as its id.
    // lower() sends each new widget to the bottom of its siblings, so after the last control the
    // first one is on top.
    if (control.pName)
        pWidget->setObjectName(QString::fromLatin1(control.pName));
    // A template's earlier controls lie on top of its later ones.
    pWidget->lower();
    return pWidget;
}
