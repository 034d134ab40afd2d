#include "dialogs/ui/ConfigFrm.h"

#include "dialogs/DialogLayout.h"
#include "dialogs/ui/DialogHost.h"
#include "widgets/ImageWidgets.h"
#include "widgets/LauncherFont.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace {
// What the box shows while the limit is off: a rate to start from.
constexpr double SuggestedLimitMB = 10;
} // namespace

TConfig::TConfig(DialogHost &host)
    : TDialogFrame(host, QStringLiteral("Config"), tr("Settings"))
{
    BtnClose = new TImageButton(this, QStringLiteral("BtnClose"));
    BtnOK = MakeTextButton(QStringLiteral("BtnOK"), tr("OK"));
    BtnCancel = MakeTextButton(QStringLiteral("BtnCancel"), tr("Cancel"));
    CheckBoxSounds = new QCheckBox(tr("Enable Sounds"), this);
    CheckBoxSounds->setObjectName(QStringLiteral("CheckBoxSounds"));
    CheckBoxSounds->setStyleSheet(QString::fromLatin1(CheckBoxStyle).arg(QStringLiteral("#FFFAFA"))); // snow
    CheckBoxSpeedLimit = new QCheckBox(tr("Limit downloads to"), this);
    CheckBoxSpeedLimit->setObjectName(QStringLiteral("CheckBoxSpeedLimit"));
    CheckBoxSpeedLimit->setStyleSheet(QString::fromLatin1(CheckBoxStyle).arg(QStringLiteral("#FFFAFA")));
    CheckBoxSpeedLimit->setAccessibleDescription(tr("Keep downloads to the speed beside it"));
    SpeedLimitBox = new QDoubleSpinBox(this);
    SpeedLimitBox->setObjectName(QStringLiteral("SpeedLimitBox"));
    SpeedLimitBox->setRange(0.1, 10000);
    SpeedLimitBox->setDecimals(1);
    SpeedLimitBox->setSuffix(tr(" MB/s"));
    SpeedLimitBox->setAccessibleName(tr("Download speed limit"));
    SpeedLimitBox->setAccessibleDescription(tr("The most a download may take, in MB per second"));
    // The box's own text field is what a screen reader lands on.
    if (auto *edit = SpeedLimitBox->findChild<QLineEdit *>()) {
        edit->setAccessibleName(SpeedLimitBox->accessibleName());
        edit->setAccessibleDescription(SpeedLimitBox->accessibleDescription());
    }
    connect(CheckBoxSpeedLimit, &QCheckBox::toggled, SpeedLimitBox, &QWidget::setEnabled);
    BtnClose->setAccessibleName(tr("Close"));
    BtnClose->setAccessibleDescription(tr("Close the settings without saving"));
    BtnOK->setAccessibleDescription(tr("Save the settings and close"));
    BtnCancel->setAccessibleDescription(tr("Close the settings without saving"));
    CheckBoxSounds->setAccessibleDescription(tr("Play the launcher's sounds"));
    setTabOrder(CheckBoxSounds, CheckBoxSpeedLimit);
    setTabOrder(CheckBoxSpeedLimit, SpeedLimitBox);
    setTabOrder(SpeedLimitBox, BtnOK);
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
    const double limit = m_main.SpeedLimitMB();
    CheckBoxSpeedLimit->setChecked(limit > 0);
    SpeedLimitBox->setEnabled(limit > 0);
    SpeedLimitBox->setValue(limit > 0 ? limit : SuggestedLimitMB);
    LoadFramePictures(BtnClose);
    const QScreen *s = m_main.DialogParent()->screen();
    const ConfigDialogGeometry g =
        LayoutConfigDialog(m_main.DialogParent()->width(), s ? s->geometry().size() : QSize(1366, 768), m_main.Units());
    setGeometry(g.dialog);
    Background->setGeometry(rect());
    BtnClose->setGeometry(g.btnClose.toRect());
    for (const auto &[widget, placed] : {std::pair<QWidget *, Placed>{BtnOK, g.btnOK}, {BtnCancel, g.btnCancel},
                                         {CheckBoxSounds, g.checkBoxSounds},
                                         {CheckBoxSpeedLimit, g.checkBoxSpeedLimit},
                                         {SpeedLimitBox, g.speedLimitBox}}) {
        widget->setFont(LauncherFont(placed.fontSize, widget == BtnOK || widget == BtnCancel));
        widget->setGeometry(placed.rect.toRect());
    }
    WidenToText(CheckBoxSounds);
    WidenToText(CheckBoxSpeedLimit);
    WidenToText(SpeedLimitBox);
    ApplyShapeFromBackground();
}

void TConfig::BtnOKClick()
{
    m_main.SaveSettings(CheckBoxSounds->isChecked(), CheckBoxSpeedLimit->isChecked() ? SpeedLimitBox->value() : 0);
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

// The event isn't passed on to QDialog, so Escape runs BtnCancelClick with its click sound instead
// of the built-in reject().
void TConfig::keyPressEvent(QKeyEvent *event)
{
    // A focused button takes Enter itself; elsewhere Enter is OK and Escape is Cancel.
    FormKeyDown(event->key());
}
