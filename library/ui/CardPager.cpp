#include "library/ui/CardPager.h"

#include "widgets/ImageWidgets.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/ViewHost.h"

#include <QLabel>
#include <QWheelEvent>

QLabel *TCardPager::MakeCardText(QWidget *parent, const QString &name)
{
    QLabel *label = MakeOverlayText(parent, name, QStringLiteral("#eef3ff"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

TCardPager::TCardPager(TImage *panel, const Names &names, Forward forward, ViewHost &host)
    : QObject(panel)
    , m_host(host)
    , m_forward(forward)
{
    for (int slot = 0; slot < 2; ++slot)
        Frames[slot] = new TImage(panel, names.Frames[slot]);
    for (int slot = 0; slot < 2; ++slot) {
        Covers[slot] = new TImageButton(panel, names.Covers[slot]);
        connect(Covers[slot], &QAbstractButton::clicked, this, [this, slot] { CardClick(slot); });
    }
    for (int slot = 0; slot < 2; ++slot)
        Texts[slot] = MakeCardText(panel, names.Texts[slot]);
    BackArrow = new TImageButton(panel, names.Back);
    ForwardArrow = new TImageButton(panel, names.Forward);
    connect(BackArrow, &QAbstractButton::clicked, this, &TCardPager::BackClick);
    connect(ForwardArrow, &QAbstractButton::clicked, this, &TCardPager::ForwardClick);
    panel->installEventFilter(this);
}

void TCardPager::SetCards(const GameRowList &list, const std::uint32_t &count,
                          ShowCard show, NameCard name)
{
    m_list = &list;
    m_count = &count;
    m_show = std::move(show);
    m_name = std::move(name);
}

ListPageView TCardPager::View() const
{
    return m_list ? ComputeListPage(*m_list, *m_count, m_page) : ListPageView{};
}

void TCardPager::Show()
{
    const ListPageView view = View();
    if (m_show) {
        m_show(0, view.leftRow);
        m_show(1, view.rightRow);
    }
    if (m_name) {
        Covers[0]->setAccessibleName(m_name(view.leftRow));
        Covers[1]->setAccessibleName(m_name(view.rightRow));
    }
    BackArrow->setVisible(view.leftArrow);
    ForwardArrow->setVisible(view.rightArrow);
}

void TCardPager::CardClick(int slot)
{
    const ListPageView view = View();
    const int row = slot == 0 ? view.leftRow : view.rightRow;
    if (row >= 0)
        emit gameChosen(row);
    else
        emit emptyCardChosen();
}

void TCardPager::BackClick()
{
    m_host.PlayClickSound();
    if (m_page > 1) {
        --m_page;
        Show();
        emit pageChanged();
    }
}

void TCardPager::ForwardClick()
{
    m_host.PlayClickSound();
    if (m_forward == Forward::Unbounded) {
        m_page = NextListPage(m_page);
    } else if (m_count && m_page + 1 <= *m_count) {
        ++m_page;
    } else {
        return;
    }
    Show();
    emit pageChanged();
}

void TCardPager::Turn(int step)
{
    if (step > 0 && !ForwardArrow->isHidden())
        ForwardClick();
    else if (step < 0 && !BackArrow->isHidden())
        BackClick();
}

bool TCardPager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel)
        Turn(-static_cast<QWheelEvent *>(event)->angleDelta().y()); // the wheel down pages on
    return QObject::eventFilter(watched, event);
}

void TCardPager::Layout(const MainWindowGeometry &g, double textFont)
{
    for (int slot = 0; slot < 2; ++slot) {
        Place(Frames[slot], g.listSlots[slot].frame);
        Place(Covers[slot], g.listSlots[slot].cover);
        Place(Texts[slot], {g.listSlots[slot].text, textFont});
    }
    Place(BackArrow, g.arrowUp);
    Place(ForwardArrow, g.arrowDown);
}

void TCardPager::LoadPictures(const QString &frameItem)
{
    for (TImage *frame : Frames)
        frame->setEncodedPicture(m_host.PackItem(frameItem));
    BackArrow->setEncodedPicture(m_host.PackItem(QStringLiteral("ArrowUp")));
    ForwardArrow->setEncodedPicture(m_host.PackItem(QStringLiteral("ArrowDown")));
}
