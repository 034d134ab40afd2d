#include "dialogs/ui/ConfigFrm.h"

#include "dialogs/DialogLayout.h"
#include "dialogs/ui/DialogHost.h"
#include "widgets/ImageWidgets.h"
#include "widgets/LauncherFont.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QScreen>

TConfig::TConfig(DialogHost &host)
    : TDialogFrame(host, QStringLiteral("Config"), tr("Settings"))
{
    BtnClose = new TImageButton(this, QStringLiteral("BtnClose"));
    BtnOK = MakeTextButton(QStringLiteral("BtnOK"), tr("OK"));
    BtnCancel = MakeTextButton(QStringLiteral("BtnCancel"), tr("Cancel"));
    CheckBoxSounds = new QCheckBox(tr("Enable Sounds"), this);
    CheckBoxSounds->setObjectName(QStringLiteral("CheckBoxSounds"));
    CheckBoxSounds->setStyleSheet(QString::fromLatin1(CheckBoxStyle).arg(QStringLiteral("#FFFAFA"))); // snow
    BtnClose->setAccessibleName(tr("Close"));
    BtnClose->setAccessibleDescription(tr("Close the settings without saving"));
    BtnOK->setAccessibleDescription(tr("Save the settings and close"));
    BtnCancel->setAccessibleDescription(tr("Close the settings without saving"));
    CheckBoxSounds->setAccessibleDescription(tr("Play the launcher's sounds"));
    setTabOrder(CheckBoxSounds, BtnOK);
    setTabOrder(BtnOK, BtnCancel);
    setTabOrder(BtnCancel, BtnClose);
    SetDefaultButton(BtnOK);
    connect(BtnClose, &QAbstractButton::clicked, this, &TConfig::BtnCancelClick);
    connect(BtnOK, &QAbstractButton::clicked, this, &TConfig::BtnOKClick);
    connect(BtnCancel, &QAbstractButton::clicked, this, &TConfig::BtnCancelClick);
}

void TConfig::FormShow()
{
    CheckBoxSounds->setChecked(m_main.SoundsOn());
    LoadFramePictures(BtnClose);
    const QScreen *s = m_main.DialogParent()->screen();
    const ConfigDialogGeometry g =
        LayoutConfigDialog(m_main.DialogParent()->width(), s ? s->geometry().size() : QSize(1366, 768), m_main.Units());
    setGeometry(g.dialog);
    Background->setGeometry(rect());
    BtnClose->setGeometry(g.btnClose.toRect());
    for (const auto &[widget, placed] : {std::pair<QWidget *, Placed>{BtnOK, g.btnOK}, {BtnCancel, g.btnCancel},
                                         {CheckBoxSounds, g.checkBoxSounds}}) {
        widget->setFont(LauncherFont(placed.fontSize, widget != CheckBoxSounds));
        widget->setGeometry(placed.rect.toRect());
    }
    WidenToText(CheckBoxSounds);
    ApplyShapeFromBackground();
}

void TConfig::BtnOKClick()
{
    m_main.SaveSoundsOn(CheckBoxSounds->isChecked());
    m_main.PlayClickSound(); // heard only when sounds are now on
    hide();
}

void TConfig::BtnCancelClick()
{
    m_main.PlayClickSound();
    hide();
}

void TConfig::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        BtnCancelClick();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        BtnOKClick();
}

void TConfig::keyPressEvent(QKeyEvent *event)
{
    // A focused button takes Enter itself; elsewhere Enter is OK and Escape is Cancel.
    FormKeyDown(event->key());
}
