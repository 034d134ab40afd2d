// The Shop button's bounce, which points a player with no game yet at the shop.
#include "app/MainFrm.h"

#include "widgets/ImageWidgets.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace {
// One bounce runs its progress from 0 to 2 over 0.8 s: up to 1.2 with the easing curve in the
// first half, back the same way in the second; the button rests at scale 1.
constexpr double PeakScale = 1.2;

double BounceScale(const QVariantAnimation *animation, QEasingCurve::Type easing)
{
    if (!animation || animation->state() != QAbstractAnimation::Running)
        return 1.0;
    const double progress = animation->currentValue().toDouble();
    const double phase = progress <= 1.0 ? progress : 2.0 - progress;
    return 1.0 + (PeakScale - 1.0) * QEasingCurve(easing).valueForProgress(phase);
}
} // namespace

void TMainForm::StartShopBounce()
{
    const auto apply = [this] {
        const double sx = BounceScale(StoreAnimX, QEasingCurve::OutElastic);
        const double sy = BounceScale(StoreAnimY, QEasingCurve::OutBounce);
        const QSizeF size(ShopButtonRest.width() * sx, ShopButtonRest.height() * sy);
        QRectF scaled(QPointF(), size);
        scaled.moveCenter(QRectF(ShopButtonRest).center());
        BtnShop->setGeometry(scaled.toRect());
    };
    if (!StoreAnimX) {
        for (auto [animation, finish] : {std::pair{&StoreAnimX, &TMainForm::StoreAnimXFinish},
                                         std::pair{&StoreAnimY, &TMainForm::StoreAnimYFinish}}) {
            *animation = new QVariantAnimation(this);
            (*animation)->setStartValue(0.0);
            (*animation)->setEndValue(2.0);
            (*animation)->setDuration(800);
            connect(*animation, &QVariantAnimation::valueChanged, this, apply);
            connect(*animation, &QVariantAnimation::finished, this, finish);
        }
    }
    if (StoreAnimX->state() != QAbstractAnimation::Running && StoreAnimY->state() != QAbstractAnimation::Running)
        ShopButtonRest = BtnShop->geometry();
    StoreAnimX->start();
    StoreAnimY->start();
}

void TMainForm::StoreAnimXFinish()
{
    StoreAnimX->stop();
    if (StoreAnimY->state() != QAbstractAnimation::Running)
        BtnShop->setGeometry(ShopButtonRest);
}

void TMainForm::StoreAnimYFinish()
{
    StoreAnimY->stop();
    if (StoreAnimX->state() != QAbstractAnimation::Running)
        BtnShop->setGeometry(ShopButtonRest);
}
