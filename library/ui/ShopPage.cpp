// The shop: the offered games two at a time, paging, the title search and opening a game.
#include "app/MainFrm.h"

#include "library/ListPage.h"
#include "library/ShopList.h"
#include "widgets/ImageWidgets.h"

#include <QEasingCurve>
#include <QLabel>
#include <QLineEdit>
#include <QVariantAnimation>

// Takes the count for the whole offer, in contrast to the filtered count that SearchEditKeyUp()
// stores in the same ShopCount. The leading :: is needed because the plain name finds this member,
// which takes no catalog.
void TMainForm::CountShopGames()
{
    ShopCount = ::CountShopGames(GameCatalog());
    ShopText1->setText(ShopCountText(ShopCount));
}

// Draws the page that ShopCount and ShopPage describe, so both must be up to date before the call.
// A row below 0 marks an empty slot and is never used as an index into catalog.Rows; its text is
// cleared and its cover and frame are hidden.
void TMainForm::ShowStorePage()
{
    const TGameCatalog &catalog = GameCatalog();
    const ListPageView view = ComputeListPage(catalog.ShopList, ShopCount, ShopPage);
    const struct {
        int row;
        TImageButton *cover;
        TImage *frame;
        QLabel *text;
    } slotViews[2] = {{view.leftRow, ShopBtn01, G1Bckg, GameText01}, {view.rightRow, ShopBtn02, G2Bckg, GameText02}};
    for (const auto &slot : slotViews) {
        const bool shown = slot.row >= 0;
        if (shown) {
            slot.cover->setPicture(LoadPicture(QString::fromLatin1(catalog.Rows[slot.row].ResourceName)));
            slot.text->setText(ShopSlotText(catalog.Rows[slot.row]));
        } else {
            slot.text->clear();
        }
        slot.cover->setVisible(shown);
        slot.frame->setVisible(shown);
    }
    BtnLeftShop->setVisible(view.leftArrow);
    BtnRightShop->setVisible(view.rightArrow);
}

void TMainForm::OpenGameDetails(std::int16_t row)
{
    SelectedGame = row;
    PlayClickSound();
    LayoutGameDetails();
    ShowGameCover(row);
    ScanInstalledGames();
    // Saved before ScreenState changes; the other way round it would hold 10 and the screen the
    // player came from would be lost.
    PreviousScreen = std::int16_t(ScreenState);
    ScreenState = 10;
    ShowScreen();
}

// The row is worked out again from ShopCount and ShopPage instead of being kept from the last
// drawing. A change to either one therefore has to be followed by ShowStorePage(), or the click
// opens a different game from the one shown.
void TMainForm::ShopBtn01Click()
{
    const ListPageView view = ComputeListPage(GameCatalog().ShopList, ShopCount, ShopPage);
    if (view.leftRow >= 0)
        OpenGameDetails(std::int16_t(view.leftRow));
}

void TMainForm::ShopBtn02Click()
{
    const ListPageView view = ComputeListPage(GameCatalog().ShopList, ShopCount, ShopPage);
    if (view.rightRow >= 0)
        OpenGameDetails(std::int16_t(view.rightRow));
}

void TMainForm::BtnLeftShopClick()
{
    PlayClickSound();
    if (ShopPage > 1) {
        --ShopPage;
        ShowStorePage();
    }
}

// NextListPage() receives the page alone, not ShopCount, so the end of the list is enforced
// through the right arrow, which ShowStorePage() hides when view.rightArrow is false.
void TMainForm::BtnRightShopClick()
{
    PlayClickSound();
    ShopPage = NextListPage(ShopPage);
    ShowStorePage();
}

// The arrows' own hidden flags serve as the page limits, so the wheel stops where the buttons do.
// A delta of 0 does nothing.
void TMainForm::PanelStoreMouseWheel(int delta)
{
    if (delta < 0 && !BtnRightShop->isHidden())
        BtnRightShopClick();
    else if (delta > 0 && !BtnLeftShop->isHidden())
        BtnLeftShopClick();
}

void TMainForm::SearchEditKeyUp()
{
    if (SearchEdit->text().isEmpty()) {
        RestoreFullShop();
        return;
    }
    const std::uint32_t total = ::CountShopGames(GameCatalog());
    PlayClickSound();
    ShopCount = FilterShopGames(GameCatalog(), SearchEdit->text());
    ShopText1->setText(ShopFoundText(ShopCount, total));
    // A search can leave fewer pages than before: from page 4, a search that finds two games would
    // otherwise point past the end of the list.
    ShopPage = 1;
    ShowStorePage();
}

void TMainForm::BtnClearSearchClick()
{
    if (!SearchEdit->text().isEmpty())
        RestoreFullShop();
}

// The page and the count are reset before ShowStorePage() because it reads both.
void TMainForm::RestoreFullShop()
{
    PlayClickSound();
    SearchEdit->clear();
    ShopPage = 1;
    CountShopGames();
    ShowStorePage();
    ShowScreen();
}

namespace {
// One bounce runs its progress from 0 to 2 over 0.8 s: up to 1.2 with the easing curve in the
// first half, back the same way in the second; the button rests at scale 1.
constexpr double PeakScale = 1.2;

// Progress 0.5 and 1.5 both give phase 0.5, which is how the second half retraces the first. An
// axis that is missing or not running counts as 1, so the other one can still be drawn.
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
        // Growing about the centre keeps the button in place: a width of 100 at scale 1.2 gains 10
        // on each side.
        scaled.moveCenter(QRectF(ShopButtonRest).center());
        BtnShop->setGeometry(scaled.toRect());
    };
    // Both animations are made on the first bounce and kept, so the signals are connected once.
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
    // Mid-bounce the geometry is a scaled one, and taking it as the rest size would make the
    // button grow with repeated starts. It must be stored before start(), since apply reads it.
    if (StoreAnimX->state() != QAbstractAnimation::Running && StoreAnimY->state() != QAbstractAnimation::Running)
        ShopButtonRest = BtnShop->geometry();
    StoreAnimX->start();
    StoreAnimY->start();
}

// Whichever axis ends last puts back the exact rest geometry; the first to end leaves the button
// to the one still running.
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
